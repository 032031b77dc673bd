#pragma once
// Loads every piece of content through the game's own loaders and lists what is broken, so an
// author learns of a bad table, scene, prefab, machine or clip before a player does.
#include <string>
#include <vector>

namespace TolqTools {

struct ContentProblem {
    std::string file;     // the resource path with its kind ("Scenes/Level0.scene.json")
    std::string message;  // what the loader said
};

struct ContentReport {
    int files = 0;  // files (and the table set) loaded
    std::vector<ContentProblem> problems;
};

// Checks the resource root set with Resources::SetRoot. The engine must be idle: scenes and
// prefabs are built and destroyed again, and the resource cache is cleared before and after.
ContentReport CheckContent();

}  // namespace TolqTools
