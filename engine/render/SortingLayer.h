#pragma once
// Sorting layers: an ordered list of names; later layers draw over earlier ones. The list comes
// from "sortingLayers" in assets/project.json, else it is {"Default", "TQUILayer"}.
#include <string>
#include <string_view>
#include <vector>

namespace Tolq::Engine {

class SortingLayer {
public:
    // Layer ids are stable for a run; "Default" is id 0.
    static int NameToID(std::string_view name);  // -1 when there is no such layer
    static std::string IDToName(int id);         // "" when there is no such layer
    static bool Exists(std::string_view name) { return NameToID(name) >= 0; }
    // Draw order of a layer relative to "Default" (0): negative below it, positive above.
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);

    static const std::vector<std::string>& Names();
    // Replaces the list (settings and tests); it must contain "Default".
    static void SetLayers(std::vector<std::string> names);
    // Reads "sortingLayers" from the project file; keeps the current list when absent or broken.
    static void LoadProjectSettings(const std::string& projectFile);
};

}  // namespace Tolq::Engine
