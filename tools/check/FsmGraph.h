#pragma once
// State machines drawn as Graphviz graphs, so an author sees a level's logic at a glance: one
// .dot file per machine (each machine file, and each machine written inside a scene or prefab)
// with its states, their actions, the transitions by event and the start state.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Serialize.h"

namespace TolqTools {

// The graph of one machine definition (as its JSON is written); `title` heads the picture.
std::string MachineGraph(const Tolq::Engine::Json& def, const std::string& title);

// Writes the graphs of every machine under the resource root into `dir` (created) and returns
// the files written, sorted. Files are named after where the machine lives:
// "Scenes_Level_s1.Stranger.Stranger.dot" for the machine "Stranger" on the object "Stranger".
std::vector<std::filesystem::path> WriteGraphs(const std::filesystem::path& dir);

}  // namespace TolqTools
