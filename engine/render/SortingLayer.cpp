/*
 * Holds the ordered list of layer names and translates between a layer's name, its id and its draw
 * order. The queries first run EnsureLoaded, which reads the project file once if there is one;
 * that path ends in SetLayers, the one place that replaces the list. Order and id are separate: a
 * layer's position may change with a new list, while its id stays with the name.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

namespace {
// names and ids run in parallel and describe the current list. idNames only grows and remembers
// dropped names too, so a layer that comes back gets its old id.
struct Layers {
    std::vector<std::string> names{"Default", "TQUILayer"};
    // id of each entry of names; "Default" keeps id 0, others get ids in order of first sight
    std::vector<int> ids{0, 1};
    std::vector<std::string> idNames{"Default", "TQUILayer"};  // by id
    bool loaded = false;
};
Layers& L() {
    static Layers l;
    return l;
}
void EnsureLoaded() {
    auto& l = L();
    if (l.loaded) return;
    // Set before reading, so a missing or broken file is not tried again at every query.
    l.loaded = true;
    const auto project = Resources::Root().parent_path() / "project.json";
    std::error_code ec;
    if (std::filesystem::exists(project, ec)) SortingLayer::LoadProjectSettings(project.string());
}
int IndexOfName(std::string_view name) {
    auto& l = L();
    for (std::size_t i = 0; i < l.names.size(); ++i)
        if (l.names[i] == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    auto& l = L();
    // A list set by hand counts as loaded; otherwise the first query would overwrite it with the
    // project's.
    l.loaded = true;
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        Log::Error("SortingLayer: the layer list needs \"Default\"; it was added first");
        names.insert(names.begin(), "Default");
    }
    l.names = std::move(names);
    l.ids.clear();
    // From the built-in list, SetLayers({"Back", "Default"}) adds "Back" as id 2 and leaves ids as
    // {2, 0}. "TQUILayer" keeps id 1 in idNames, but IDToName(1) is empty until the layer is
    // listed again.
    for (auto& n : l.names) {
        auto it = std::find(l.idNames.begin(), l.idNames.end(), n);
        if (it == l.idNames.end()) {
            l.idNames.push_back(n);
            it = l.idNames.end() - 1;
        }
        l.ids.push_back(static_cast<int>(it - l.idNames.begin()));
    }
}

void SortingLayer::LoadProjectSettings(const std::string& projectFile) {
    try {
        auto j = nlohmann::json::parse(Resources::ReadFile(projectFile));
        auto it = j.find("sortingLayers");
        if (it == j.end()) return;
        if (!it->is_array())
            throw std::runtime_error("\"sortingLayers\" must be an array of names");
        std::vector<std::string> names;
        for (auto& n : *it) {
            if (!n.is_string())
                throw std::runtime_error("\"sortingLayers\" must be an array of names");
            names.push_back(n.get<std::string>());
        }
        // Reached only once every entry has proved to be a string, so a bad entry leaves the old
        // list whole.
        SetLayers(std::move(names));
    } catch (const std::exception& e) {
        Log::Error(
            Cat("SortingLayer: ", projectFile, ": ", e.what(), "; keeping the built-in layers"));
    }
}

const std::vector<std::string>& SortingLayer::Names() {
    EnsureLoaded();
    return L().names;
}

int SortingLayer::NameToID(std::string_view name) {
    EnsureLoaded();
    int i = IndexOfName(name);
    return i < 0 ? -1 : L().ids[static_cast<std::size_t>(i)];
}

std::string SortingLayer::IDToName(int id) {
    EnsureLoaded();
    auto& l = L();
    for (std::size_t i = 0; i < l.ids.size(); ++i)
        if (l.ids[i] == id) return l.names[i];
    return {};
}

// With {"Back", "Default", "TQUILayer"} the values are -1, 0 and 1. An unknown id gives 0 and so
// draws level with "Default". SetLayers guarantees that "Default" is in the list, so def is a real
// index.
int SortingLayer::GetLayerValueFromID(int id) {
    EnsureLoaded();
    auto& l = L();
    const int def = IndexOfName("Default");
    for (std::size_t i = 0; i < l.ids.size(); ++i)
        if (l.ids[i] == id) return static_cast<int>(i) - def;
    return 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    EnsureLoaded();
    const int i = IndexOfName(name);
    return i < 0 ? 0 : i - IndexOfName("Default");
}

}  // namespace Tolq::Engine
