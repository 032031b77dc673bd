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
    // A copy of the shipped resources to break.
    fs::path Copy() {
        copy_ = fs::temp_directory_path() / ("tolq-check-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::copy(original_, copy_, fs::copy_options::recursive);
        Resources::SetRoot(copy_);
        return copy_;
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

}  // namespace
