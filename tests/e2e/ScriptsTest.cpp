// Every committed QA script through the real game, headless: one test (and one CTest entry, so
// CI runs them in parallel) per file of tests/e2e/scripts, picked up by its name alone. A run
// passes when the script runs to its end, its screenshots exist and nothing lands in the current
// folder. Its first screenshot (else its last frame) is compared with
// tests/golden/scripts/<script>.png when that golden exists; blessing (./tolq bless) makes it for
// each level's Chinese win script, the level's checkpoint golden. A later screenshot with a
// golden at tests/golden/scripts/<script>/<shot> is compared too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/ScriptRuns.h"
#include "engine/core/Resources.h"
#include "golden/GoldenImage.h"

namespace fs = std::filesystem;
using namespace Tolq::Engine;

namespace {

const fs::path kScripts = fs::path(TOLQ_SOURCE_TESTS) / "e2e" / "scripts";
const fs::path kGoldens = fs::path(TOLQ_GOLDEN_DIR) / "scripts";

// A level's scene from the shipped level tables.
std::string SceneOf(const std::string& id) {
    for (const char* table : {"LevelCfg", "ZhanvLevelCfg", "ZhananLevelCfg"}) {
        const auto j =
            nlohmann::json::parse(TolqTest::ReadAll(fs::path(TOLQ_SOURCE_ASSETS) / "Resources" /
                                                    "Configs" / (std::string(table) + ".json")),
                                  nullptr, false);
        if (!j.is_array()) continue;
        for (const auto& r : j)
            if (r.is_object() && r.value("ID", std::string()) == id)
                return r.value("Path", std::string());
    }
    return "";
}

// The checkpoint golden of a level comes from its Chinese win script.
bool IsCheckpointScript(const TolqTest::ScriptRun& run) {
    return run.lang == "zh-CN" && run.name.find("win") != std::string::npos;
}

std::string TestName(const fs::path& script) {
    std::string n = script.stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    if (n.empty() || std::isdigit(static_cast<unsigned char>(n[0]))) n = "_" + n;
    return n;
}

std::shared_ptr<Texture2D> ReadPng(const fs::path& p) {
    if (!fs::exists(p)) return nullptr;
    return Texture2D::Decode(Resources::ReadFile(p), p.string());
}

class QaScript : public ::testing::TestWithParam<fs::path> {};

TEST_P(QaScript, RunsToItsEnd) {
    const TolqTest::ScriptRun run = TolqTest::PlanRun(GetParam(), SceneOf);
    TolqTest::TempDir data, out, here;
    std::vector<std::string> args{"--data-dir",   data.path().string(),
                                  "--script",     run.script.string(),
                                  "--screenshot", (out.path() / "last.png").string()};
    args.insert(args.end(), run.args.begin(), run.args.end());
    TolqTest::RunOptions options;
    options.timeoutSeconds = 600;  // the first session plays three levels on a loaded machine
    options.cwd = here.path();
    const auto result = TolqTest::RunGame(args, options);
    std::string command = "tolq-game";
    for (const auto& a : args) command += " " + a;
    ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.output;
    // The script's own screenshots land beside the run's, not in the current folder.
    for (const std::string& shot : run.shots)
        if (fs::path(shot).is_relative())
            EXPECT_TRUE(fs::exists(out.path() / shot)) << shot << " was not written";
    EXPECT_TRUE(fs::is_empty(here.path()));

    // The checkpoint: the script's first screenshot (the level in play), else its last frame.
    const fs::path checkpoint =
        run.shots.empty() ? out.path() / "last.png" : out.path() / run.shots.front();
    if (auto picture = ReadPng(checkpoint))
        TolqTest::ExpectLikeGolden(*TolqTest::HalfSize(*picture), kGoldens / (run.name + ".png"),
                                   IsCheckpointScript(run));
    else
        ADD_FAILURE() << "no picture " << checkpoint;
    for (std::size_t i = 1; i < run.shots.size(); ++i)
        if (auto picture = ReadPng(out.path() / run.shots[i]))
            TolqTest::ExpectLikeGolden(*TolqTest::HalfSize(*picture),
                                       kGoldens / run.name / run.shots[i], false);
}

// Every shipped level whose scene exists (a missing scene is the content checker's finding):
// scene -> level id.
std::map<std::string, std::string> ShippedLevels() {
    std::map<std::string, std::string> levels{{"Level0", "Level0"}};
    for (const char* table : {"LevelCfg", "ZhanvLevelCfg", "ZhananLevelCfg"}) {
        const auto j =
            nlohmann::json::parse(TolqTest::ReadAll(fs::path(TOLQ_SOURCE_ASSETS) / "Resources" /
                                                    "Configs" / (std::string(table) + ".json")),
                                  nullptr, false);
        if (j.is_array())
            for (const auto& r : j)
                if (r.is_object()) levels[r.value("Path", "")] = r.value("ID", "");
    }
    std::erase_if(levels, [](const auto& level) {
        return level.first.empty() || !fs::exists(fs::path(TOLQ_SOURCE_ASSETS) / "Resources" /
                                                  "Scenes" / (level.first + ".scene.json"));
    });
    return levels;
}

// The scene a script plays: its --scene, else the tutorial, where a first run starts.
std::string SceneOfRun(const TolqTest::ScriptRun& run) {
    std::string scene = "Level0";
    for (std::size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == "--scene") scene = run.args[i + 1];
    return scene;
}

// The value of a run's option, empty without it.
std::string Option(const TolqTest::ScriptRun& run, const std::string& name) {
    for (std::size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == name) return run.args[i + 1];
    return "";
}

// Every shipped level is won and lost by a script in Chinese and in English: a script counts for
// the level whose scene it starts in, as a win or a loss by its name.
TEST(QaScripts, EveryLevelIsWonAndLostInBothLanguages) {
    std::set<std::string> covered;  // "scene win zh-CN"
    for (const fs::path& script : TolqTest::FindScripts(kScripts)) {
        const auto run = TolqTest::PlanRun(script, SceneOf);
        for (const char* end : {"win", "lose"})
            if (run.name.find(end) != std::string::npos)
                covered.insert(SceneOfRun(run) + " " + end + " " + run.lang);
    }
    for (const auto& [scene, id] : ShippedLevels()) {
        for (const char* end : {"win", "lose"})
            for (const char* lang : {"zh-CN", "en-US"})
                EXPECT_TRUE(covered.contains(scene + " " + end + " " + lang))
                    << "level '" << id << "' (scene " << scene << ") has no script that "
                    << (std::string(end) == "win" ? "wins" : "loses") << " it in " << lang;
    }
}

// On each screen a level is laid out for, some script of the level checks that every thing of it
// that takes taps (a root object with a box collider) is in view and clear of the HUD.
TEST(QaScripts, EveryLevelKeepsWhatItsPlayerTapsInViewOnEveryScreen) {
    const struct {
        const char* size;
        const char* insets;  // --safe-area, "" for none
    } screens[] = {{"720x1280", ""},
                   {"1080x2400", "0,120,0,60"},
                   {"768x1024", ""},
                   {"1170x2532", "0,141,0,102"}};
    std::map<std::string, std::set<std::string>> checked;  // "scene size insets" -> objects
    for (const fs::path& script : TolqTest::FindScripts(kScripts)) {
        const auto run = TolqTest::PlanRun(script, SceneOf);
        auto& names = checked[SceneOfRun(run) + " " + Option(run, "--screen") + " " +
                              Option(run, "--safe-area")];
        std::istringstream lines(TolqTest::ReadAll(script));
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("expect-in-view ")) names.insert(line.substr(15));
    }
    for (const auto& [scene, id] : ShippedLevels()) {
        const auto doc = nlohmann::json::parse(TolqTest::ReadAll(
            fs::path(TOLQ_SOURCE_ASSETS) / "Resources" / "Scenes" / (scene + ".scene.json")));
        for (const auto& o : doc["objects"]) {
            const auto& comps = o.value("components", nlohmann::json::array());
            if (std::none_of(comps.begin(), comps.end(),
                             [](const auto& c) { return c.value("type", "") == "BoxCollider2D"; }))
                continue;
            const std::string name = o.value("name", "");
            for (const auto& screen : screens) {
                const auto& names =
                    checked[scene + " " + screen.size + " " + std::string(screen.insets)];
                EXPECT_TRUE(names.contains(name))
                    << "level '" << id << "': no script checks that '" << name
                    << "' is in view on a " << screen.size << " screen"
                    << (*screen.insets ? std::string(" with insets ") + screen.insets : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, QaScript, ::testing::ValuesIn(TolqTest::FindScripts(kScripts)),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
