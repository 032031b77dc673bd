/*
 * Reads QA scripts as text, without playing them, to work out the game arguments, language and
 * screenshots of each run. FindScripts gives the paths; PlanRun takes one, cuts its lines with
 * SplitWords and may ask the caller's lookup for a scene. No state is kept between calls.
 */
#include "e2e/ScriptRuns.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace TolqTest {

namespace fs = std::filesystem;

std::vector<fs::path> FindScripts(const fs::path& folder) {
    std::vector<fs::path> out;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".tolq") out.push_back(e.path());
    // Directory iteration has no specified order.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string w;
    // "any" records that a quote was seen, so "" still counts as an empty word.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash is special only before a quote inside quotes; elsewhere it stays in the
        // word.
        if (quoted && c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            w += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any || !w.empty()) words.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
        }
    }
    if (any || !w.empty()) words.push_back(w);
    return words;
}

ScriptRun PlanRun(const fs::path& script, const SceneOfLevel& sceneOf) {
    ScriptRun run;
    run.script = script;
    run.name = script.stem().string();
    std::ifstream in(script);
    bool header = false, sdk = false;
    for (std::string line; std::getline(in, line);) {
        auto words = SplitWords(line);
        if (words.size() >= 2 && words[0] == "#" && words[1] == "tolq-game" && !header) {
            header = true;
            for (std::size_t i = 2; i < words.size(); ++i) {
                if (words[i] == "--script" && i + 1 < words.size()) {
                    ++i;  // the runner names the script itself
                    continue;
                }
                // The value is only peeked at; the next round adds it to args as an ordinary word.
                if (words[i] == "--lang" && i + 1 < words.size()) run.lang = words[i + 1];
                sdk = sdk || words[i] == "--sdk";
                run.args.push_back(words[i]);
            }
        } else if (words.size() >= 2 && words[0] == "screenshot") {
            run.shots.push_back(words[1]);
        }
    }
    // The whole name must match: "story_s2_win_en" yields "s2", but "story_win" lacks the second
    // underscore and gets no scene.
    static const std::regex kLevelScript("(?:story|zn)_([A-Za-z0-9]+)_.*");
    std::smatch m;
    if (!header && std::regex_match(run.name, m, kLevelScript))
        if (const std::string scene = sceneOf(m[1].str()); !scene.empty())
            run.args.insert(run.args.end(), {"--scene", scene});
    // The desktop plug-in's ads arrive after real-time delays on a worker thread, so whether one
    // is drawn by a frame depends on the machine's load: only a script that asks has one.
    if (!sdk) run.args.insert(run.args.end(), {"--sdk", "none"});
    if (run.lang.empty()) {
        // The added underscores let "_en_" match a tag at the very end: "tip_en" becomes
        // "_tip_en_".
        const std::string n = "_" + run.name + "_";
        run.lang = n.find("_en_") != std::string::npos ? "en-US" : "zh-CN";
        run.args.insert(run.args.end(), {"--lang", run.lang});
    }
    return run;
}

}  // namespace TolqTest
