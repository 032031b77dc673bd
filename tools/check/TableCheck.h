#pragma once
// The game's tables against each other and against the files they name: every level reachable
// from a selection screen, every id, scene, picture and text key a record names present, every
// dialogue chain ending, every text in both languages. Each finding names the table file, the
// record and the field.
#include <vector>

#include "tools/check/ContentCheck.h"

namespace TolqTools {

// Reads the tables and scenes under the resource root as data and appends what it finds.
void CheckTables(std::vector<ContentProblem>& problems);

}  // namespace TolqTools
