// The content checker: the shipped content loads whole, and broken files are each reported with
// the loader's own words.
#include <gtest/gtest.h>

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

class ContentCheck : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::InitNull(640, 1136);
        original_ = Resources::Root();
    }
    void TearDown() override {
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
        fs::copy(original_, copy_ / "Resources", fs::copy_options::recursive);
        fs::copy_file(original_.parent_path() / "project.json", copy_ / "project.json");
        Resources::SetRoot(copy_ / "Resources");
        return copy_ / "Resources";
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    fs::path original_, copy_;
};

TEST_F(ContentCheck, TheShippedContentLoadsWhole) {
    const auto report = TolqTools::CheckContent();
    for (const auto& p : report.problems) ADD_FAILURE() << p.file << ": " << p.message;
    // 11 tables, 4 machines, 3 clips, an atlas, 14 prefabs and 5 scenes at least.
    EXPECT_GE(report.files, 38);
}

TEST_F(ContentCheck, EachBrokenFileIsNamedWithItsFault) {
    const fs::path root = Copy();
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
    Write(root / "Configs/TipCfg.json", R"([{"LevelID": "one"}])");
    Write(root / "Audio/ding.ogg", "OggS but not really");
    fs::create_directories(root / "Fonts");
    Write(root / "Fonts/Broken.ttf", "not a font");
    fs::remove(root / "Prefab/SetUpPanel.prefab.json");
    Write(root / "Prefab/GuidePanel.prefab.json", R"({"root": {"name": "GuidePanel"}})");

    const auto report = TolqTools::CheckContent();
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
        bool found = false;
        for (const auto& p : report.problems)
            found |= p.file == c.file && p.message.find(c.says) != std::string::npos;
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(report.problems.size(), std::size(cases));
    // Nothing built for the check stays behind.
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    EXPECT_TRUE(roots.empty());
}

TEST_F(ContentCheck, WhatTheGameNeedsToStartIsChecked) {
    const fs::path root = Copy();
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
        {nullptr, "Boot", "names the scene 'Boot'"},
    };
    const std::string shipped = [&] {
        std::ifstream in(root.parent_path() / "project.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Write(root.parent_path() / "project.json", c.project ? c.project : shipped);
        if (c.removedScene)
            fs::remove(root / "Scenes" / (std::string(c.removedScene) + ".scene.json"));
        Resources::Rescan();
        const auto report = TolqTools::CheckContent();
        ASSERT_EQ(report.problems.size(), 1u) << report.problems[0].message;
        EXPECT_EQ(report.problems[0].file, "project.json");
        EXPECT_NE(report.problems[0].message.find(c.says), std::string::npos)
            << report.problems[0].message;
    }
}

}  // namespace
