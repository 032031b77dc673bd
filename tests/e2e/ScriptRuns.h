#pragma once
// How CI runs the committed QA scripts: every *.tolq file of the scripts folder is one run, with
// the game's arguments its "# tolq-game ..." line gives (the command a person would type, less
// --script), the language it asks for, and the screenshots it takes.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TolqTest {

struct ScriptRun {
    std::filesystem::path script;
    std::string name;                // the file's stem, also the test's name
    std::vector<std::string> args;   // for the game, --lang included
    std::string lang;                // "zh-CN" or "en-US", as passed
    std::vector<std::string> shots;  // the file names of its `screenshot` commands
};

// The scripts of a folder, sorted by name (other files are left alone).
std::vector<std::filesystem::path> FindScripts(const std::filesystem::path& folder);

// A level id's scene name ("s2" -> "Level_s2"), or "" when there is no such level.
using SceneOfLevel = std::function<std::string(const std::string& levelId)>;

// The run of one script. Its language: the --lang of its "# tolq-game" line, else its name's
// "_zh"/"_en" part ("story_s2_win_en"), else Chinese. Without such a line, a script named after a
// level ("story_<id>_..." or "zn_<id>_...") starts in that level's scene. Unless the line names
// an --sdk, the run has none (--sdk none), so its pictures do not depend on timing.
ScriptRun PlanRun(const std::filesystem::path& script, const SceneOfLevel& sceneOf);

// The words of one script line: blanks split, double quotes group ("\"" inside).
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace TolqTest
