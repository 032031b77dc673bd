#pragma once
// Authoring mistakes that load without an error and show only in play: state machines whose
// sound ids, animator states or item ids name nothing, FINISHED transitions that can never be
// taken, endless runs of instant transitions, and level ids whose record or scene is missing.
// Each finding names the file, the object, the machine and the state.
#include <vector>

#include "tools/check/ContentCheck.h"

namespace TolqTools {

// The item table the item actions' ids are looked up in.
inline constexpr const char* kItemTable = "Configs/BagItemCfg";
// The dialogue table the dialogue action's block ids are looked up in.
inline constexpr const char* kSayTable = "Configs/SayVoCfg";
// The lines, where the win action's end text is looked up.
inline constexpr const char* kLineTable = "Configs/SayTextVoCfg";
// The level table, whose records name each level's scene ("Path") and the next level.
inline constexpr const char* kLevelTable = "Configs/LevelCfg";

// Reads the scenes, prefabs and machine files under the resource root as data (nothing is
// built) and appends what it finds.
void CheckAuthoring(std::vector<ContentProblem>& problems);

}  // namespace TolqTools
