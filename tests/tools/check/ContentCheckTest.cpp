// The content checker: the shipped content loads whole, and broken files are each reported with
// the loader's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"
#include "tools/check/ContentCheck.h"

using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Starts a null renderer for the check and remembers the resource root, so a test may move the
// root to a broken copy and the next test still finds the shipped content.
class ContentCheck : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::InitNull(640, 1136);
        original_ = Resources::Root();
    }
    void TearDown() override {
        // The root goes back first, then the index is rebuilt and the cache emptied, so nothing
        // loaded from the broken copy is served to a later test. Only then is the copy deleted.
        Resources::SetRoot(original_);
        Resources::Rescan();
        Resources::ClearCache();
        if (!copy_.empty()) fs::remove_all(copy_);
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    // A copy of the shipped content (project.json and the resources) to break; returns its
    // resource root.
    fs::path Copy() {
        copy_ = fs::temp_directory_path() / ("tolq-check-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::create_directories(copy_);
        // Copies from original_, not from the current root, so the result doesn't depend on what a
        // test has set.
        fs::copy(original_, copy_ / "Resources", fs::copy_options::recursive);
        // project.json lies beside the resource folder, not in it, hence the parent path.
        fs::copy_file(original_.parent_path() / "project.json", copy_ / "project.json");
        Resources::SetRoot(copy_ / "Resources");
        return copy_ / "Resources";
    }
    // Replaces the whole file. The stream is a temporary, so the text is on disk when the function
    // returns.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    fs::path original_, copy_;
};

// Content still being written elsewhere: one finding per line (its start), tolerated and
// printed until the content lands. The file is meant to be empty.
std::vector<std::string> KnownGaps() {
    // If the file isn't there, the first getline fails and the list is empty, so no finding is
    // tolerated. Blank lines and lines starting with # are skipped.
    std::ifstream in(fs::path(TOLQ_SOURCE_TESTS) / "tools" / "check" / "shipped_gaps.txt");
    std::vector<std::string> gaps;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') gaps.push_back(line);
    return gaps;
}

TEST_F(ContentCheck, TheShippedContentLoadsWhole) {
    const auto report = TolqTools::CheckContent();
    const auto gaps = KnownGaps();
    // Marks the gaps that some finding matched; those left unmarked are printed at the end.
    std::vector<bool> used(gaps.size());
    for (const auto& p : report.problems) {
        // Puts the file in front unless the message already starts with it, so a gap can be
        // written the same way for both kinds. File "A.json" with message "bad field" becomes
        // "A.json: bad field".
        const std::string line =
            p.message.rfind(p.file, 0) == 0 ? p.message : p.file + ": " + p.message;
        bool known = false;
        // rfind(x, 0) == 0 asks whether the line starts with x. The search stops at the first gap
        // that fits, so when two gaps fit one finding, the second isn't marked by it.
        for (std::size_t i = 0; i < gaps.size() && !known; ++i)
            if (line.rfind(gaps[i], 0) == 0) known = used[i] = true;
        if (known)
            std::printf("known gap (tests/tools/check/shipped_gaps.txt): %s\n", line.c_str());
        else
            ADD_FAILURE() << line;
    }
    // A gap that nothing matched doesn't fail the test; it is printed so that its line can be
    // taken out of the list.
    for (std::size_t i = 0; i < gaps.size(); ++i)
        if (!used[i]) std::printf("mended, remove from shipped_gaps.txt: %s\n", gaps[i].c_str());
    // 11 tables, 4 machines, 3 clips, an atlas, 14 prefabs and 5 scenes at least.
    EXPECT_GE(report.files, 38);
}

// What a broken copy finds beyond what the shipped content finds.
std::vector<TolqTools::ContentProblem> Beyond(const std::vector<TolqTools::ContentProblem>& base,
                                              std::vector<TolqTools::ContentProblem> now) {
    // Both the file and the message must be equal for a finding to be dropped. A fault already in
    // the shipped content that now reads differently therefore counts as new.
    std::erase_if(now, [&](const TolqTools::ContentProblem& p) {
        return std::ranges::any_of(base, [&](const TolqTools::ContentProblem& b) {
            return b.file == p.file && b.message == p.message;
        });
    });
    return now;
}

// One of the problems names FILE and says SAYS.
bool Names(const std::vector<TolqTools::ContentProblem>& problems, const char* file,
           const char* says) {
    // The file must match exactly, while the message only has to contain the text.
    return std::ranges::any_of(problems, [&](const TolqTools::ContentProblem& p) {
        return p.file == file && p.message.find(says) != std::string::npos;
    });
}

TEST_F(ContentCheck, EachBrokenFileIsNamedWithItsFault) {
    const fs::path root = Copy();
    // Taken from the copy before anything is broken, so faults of the shipped content don't count
    // against the cases below.
    const auto base = TolqTools::CheckContent().problems;
    // From here on each file gets a fault of its own kind: an unknown component, a reference to an
    // object that isn't there, a wrong field type, an unknown action and JSON that breaks off.
    Write(root / "Scenes/Broken.scene.json",
          R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    Write(
        root / "Scenes/BadRef.scene.json",
        R"({"objects": [{"name": "Cam", "components": [{"type": "Canvas", "worldCamera": {"ref": "Nowhere", "component": "Camera"}}]}]})");
    Write(root / "Prefab/BadColour.prefab.json",
          R"({"root": {"name": "X", "components": [{"type": "Image", "color": "red"}]}})");
    Write(root / "Fsm/BadAction.fsm.json",
          R"({"name": "M", "states": [{"name": "S", "actions": [{"type": "NoSuchAction"}]}]})");
    Write(root / "Anim/Truncated.anim.json", R"({"name": "T", "length": )");
    {
        // One bad record beside the shipped ones, so the levels keep their tips.
        std::string tips;
        std::ifstream in(root / "Configs/TipCfg.json");
        tips.assign(std::istreambuf_iterator<char>(in), {});
        // The record goes in before the last ], which closes the table. It starts with a comma, so
        // the table must already hold a record. Its LevelID is a word, which is the fault to be
        // found.
        tips.insert(tips.rfind(']'),
                    R"(, {"LevelID": "one", "LangTxt": {"zh-cn": "一", "en": "one"}})");
        Write(root / "Configs/TipCfg.json", tips);
    }
    // OggS is how a real Ogg file begins, so looking at the first four bytes isn't enough to find
    // this fault.
    Write(root / "Audio/ding.ogg", "OggS but not really");
    fs::create_directories(root / "Fonts");
    Write(root / "Fonts/Broken.ttf", "not a font");
    // Taken away, not broken: the finding must still name the path where the panel's view should
    // be.
    fs::remove(root / "Prefab/SetUpPanel.prefab.json");
    // This prefab is valid JSON and has a root object, but no component on it, so the fault is the
    // absent panel view and not the format.
    Write(root / "Prefab/GuidePanel.prefab.json", R"({"root": {"name": "GuidePanel"}})");

    const auto problems = Beyond(base, TolqTools::CheckContent().problems);
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"Scenes/Broken.scene.json", "unknown component type 'NoSuchThing'"},
        {"Scenes/BadRef.scene.json", "Nowhere"},
        {"Prefab/BadColour.prefab.json", "field 'color'"},
        {"Fsm/BadAction.fsm.json", "unknown action type 'NoSuchAction'"},
        {"Anim/Truncated.anim.json", "Anim/Truncated"},
        {"Configs/TipCfg.json", "field 'LevelID'"},
        {"Audio/ding.ogg", "not a playable .ogg or .wav file"},
        {"Fonts/Broken.ttf", "cannot open font"},
        {"Prefab/SetUpPanel.prefab.json", "panel 7 has no view resource"},
        {"Prefab/GuidePanel.prefab.json", "panel 9: the root object has no panel view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(Names(problems, c.file, c.says));
    }
    // As many findings as cases: no broken file may set off a second finding, in itself or in a
    // file that refers to it.
    EXPECT_EQ(problems.size(), std::size(cases));
    // Nothing built for the check stays behind.
    std::vector<GameObject*> roots;
    // The check builds objects to try out scenes and prefabs, and they must be gone when it
    // returns.
    SceneManager::GetRootGameObjects(roots);
    EXPECT_TRUE(roots.empty());
}

TEST_F(ContentCheck, TheSettingsAndTheTablesOtherPartsReadAreCheckedToo) {
    const fs::path root = Copy();
    const auto base = TolqTools::CheckContent().problems;
    Write(root / "EXConfig.asset.json", "{");  // once ended the checker itself
    // Well-formed JSON with a value out of range: -1, where the message asks for 0 or more.
    Write(root / "WordConfig.asset.json", R"({"m_EnergyMax": -1})");
    Write(root / "TQEngineConfig.asset.json", "[]");
    Write(root / "Configs/DesktopPluginTexts.json", "[{");
    // A single record without the list around it; a table has to be an array even for one entry.
    Write(root / "Configs/Channel/OppoChannelCfg.json", R"({"ID": 1})");
    // Plain text in place of an encrypted SDK configuration, so the decryption is what must fail.
    Write(root / "TQADSCfg.bytes", "not cipher text");

    const auto problems = Beyond(base, TolqTools::CheckContent().problems);
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"EXConfig.asset.json", "EXConfig.asset.json: broken JSON"},
        {"WordConfig.asset.json", "field 'm_EnergyMax': must be 0 or more, got -1"},
        {"TQEngineConfig.asset.json", "TQEngineConfig"},
        {"Configs/DesktopPluginTexts.json", "Configs/DesktopPluginTexts: broken JSON at line 1"},
        {"Configs/Channel/OppoChannelCfg.json", "a table is one JSON array of records"},
        {"TQADSCfg.bytes", "does not decrypt with the launch key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(Names(problems, c.file, c.says));
    }
    // Each broken file is named once, and nothing else is blamed for it.
    std::string all;
    // Collects the findings as text, so that a wrong count shows which ones there were.
    for (const auto& p : problems) all += p.file + ": " + p.message + "\n";
    EXPECT_EQ(problems.size(), std::size(cases)) << all;
}

TEST_F(ContentCheck, WhatTheGameNeedsToStartIsChecked) {
    const fs::path root = Copy();
    const auto base = TolqTools::CheckContent().problems;
    // Each case breaks one thing the start needs: either the text of project.json or a scene file
    // it names. In a case with several names, such as Boot and Gone, just the one that doesn't
    // exist may be reported.
    struct Case {
        const char* project;  // nullptr: the shipped one
        const char* removedScene;
        const char* says;
    } cases[] = {
        {"{\"applicationIdentifier\": ", nullptr, "project.json: [json.exception.parse_error"},
        {R"({"firstScene": "Boot"})", nullptr, "needs \"applicationIdentifier\""},
        {R"({"applicationIdentifier": "a", "firstScene": "Nowhere"})", nullptr,
         "names the scene 'Nowhere', but there is no Scenes/Nowhere.scene.json"},
        {R"({"applicationIdentifier": "a", "scenes": ["Boot", "Gone"]})", nullptr,
         "names the scene 'Gone'"},
        {R"({"applicationIdentifier": "a", "scenes": "Boot"})", nullptr,
         "\"scenes\" must be a list of scene names"},
        {R"({"applicationIdentifier": "a", "startPictures": ["Img/UI/ui", "Img/None"]})", nullptr,
         "\"startPictures\" names 'Img/None', but there is no such picture"},
        {R"({"applicationIdentifier": "a", "startPictures": [""]})", nullptr,
         "\"startPictures\" must be a list of picture resource paths"},
        {nullptr, "Boot", "names the scene 'Boot'"},
    };
    // Read before the loop, because the first case already overwrites the file; the last case
    // needs the shipped text back.
    const std::string shipped = [&] {
        std::ifstream in(root.parent_path() / "project.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The order matters: project.json is rewritten in each round, but a removed scene isn't put
    // back. The case that removes Boot therefore comes last, after those that count on Boot being
    // there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Write(root.parent_path() / "project.json", c.project ? c.project : shipped);
        if (c.removedScene)
            fs::remove(root / "Scenes" / (std::string(c.removedScene) + ".scene.json"));
        // A scene file may just have been deleted, and the index must not go on listing it.
        Resources::Rescan();
        const auto problems = Beyond(base, TolqTools::CheckContent().problems);
        // One fault gives one finding. The text after << is built only on failure, when the list
        // may be empty, so it checks for that before it takes the first entry.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0].message);
        EXPECT_EQ(problems[0].file, "project.json");
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    }
}

}  // namespace
