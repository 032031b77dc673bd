// The game from its first scene, in one process, played with a mouse: the first run's launch and
// tutorial, its win and the end of the chain, a loss with its replay and energy cost, a later
// start and a machine's ban of every touch. One boot for the suite, as the game boots once; the
// tests run in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "framework/director/TQDirector.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"

using namespace Tolq;
using namespace Tolq::Engine;
using Game::EXUserDataManager;
namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kBagKey = "TQUICanvas/GameUI/SafeArea/Bag/Content/Item101";

class Tutorial : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dataDir_ = fs::temp_directory_path() / ("tolq-tutorial-" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        Platform::SetPersistentDataPath(dataDir_);
        Platform::SetScreen(720, 1280);
        Renderer::InitNull(720, 1280);
        AudioMixer::Install(std::make_unique<NullMixer>());
        SimulatedInput::DeclareTouchDevice(false);
        SimulatedInput::SetMousePresent(true);
        EngineLoop::Get().Startup("Boot");
    }
    static void TearDownTestSuite() {
        EngineLoop::Get().Reset();
        Renderer::Shutdown();
        SimulatedInput::DeclareTouchDevice(true);
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::Get().Frame(kStep);
    }
    static std::string Active() { return SceneManager::GetActiveScene().name; }
    // A root of the active scene or a kept one (the UI canvas), then a path below it.
    static GameObject* Find(const std::string& path) {
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        SceneManager::GetKeptRootGameObjects(roots);
        const auto slash = path.find('/');
        for (GameObject* r : roots) {
            if (r->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    static bool Shown(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static Vector2 At(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const Vector3 p = Camera::main()->WorldToScreenPoint(go->transform()->position());
        return {p.x, p.y};
    }
    static void Click(const std::string& path) {
        SimulatedInput::MouseMove(At(path));
        Frames(1);
        SimulatedInput::MouseDown(MouseButton::Left);
        Frames(1);
        SimulatedInput::MouseUp(MouseButton::Left);
        Frames(2);
    }
    static void Drag(const std::string& from, const std::string& to) {
        const Vector2 a = At(from), b = At(to);
        SimulatedInput::MouseMove(a);
        Frames(1);
        SimulatedInput::MouseDown(MouseButton::Left);
        Frames(1);
        for (int i = 1; i <= 30; ++i) {
            SimulatedInput::MouseMove(a + (b - a) * (static_cast<float>(i) / 30));
            Frames(1);
        }
        SimulatedInput::MouseUp(MouseButton::Left);
        Frames(2);
    }
    // Up to `frames` frames until the condition holds.
    template <class F>
    static bool Within(int frames, F ready) {
        for (int i = 0; i < frames; ++i) {
            if (ready()) return true;
            Frames(1);
        }
        return ready();
    }
    static bool AtScene(const char* name) {
        return Within(120, [&] { return Active() == name; });
    }
    static void CloseGuideIfShown() {
        Frames(3);
        if (Shown("TQUICanvas/GuidePanel")) Click("TQUICanvas/GuidePanel/Box/OkBtn");
        Frames(5);
    }

    static inline fs::path dataDir_;
};

TEST_F(Tutorial, FirstRunOpensTheTenLevelsAndStartsTheTutorialWithOneSave) {
    Frames(2);
    EXPECT_EQ(Active(), "Level0");
    auto* user = EXUserDataManager::SP();
    EXPECT_FALSE(user->IsFrist());
    for (const char* id : {"s1", "s4", "s7", "s10", "z1", "z2", "z3", "x1", "x2", "x3"}) {
        auto level = user->GetLevelData(id);
        ASSERT_NE(level, nullptr) << id;
        EXPECT_EQ(level->Type, Game::UserLevelData::Open) << id;
    }
    EXPECT_TRUE(fs::exists(dataDir_ / "UserData.tolq"));
}

TEST_F(Tutorial, WonWithTheMouseThenNextEndsTheChainAtWelcome) {
    ASSERT_EQ(Active(), "Level0");
    CloseGuideIfShown();
    Click("Key");
    ASSERT_TRUE(Within(30, [] { return Shown(kBagKey); }));
    EXPECT_EQ(Find("Key"), nullptr);
    Drag(kBagKey, "Door");
    ASSERT_TRUE(Within(120, [] { return Shown("TQUICanvas/GameWinPanel"); }));
    Frames(2);
    // One frame after the end only the camera is left of the level.
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->CompareTag("MainCamera"));
    Frames(30);
    Click("TQUICanvas/GameWinPanel/Box/NextBtn");
    EXPECT_TRUE(AtScene("Welcome"));
    Frames(2);
    EXPECT_EQ(Find("TQUICanvas/GameWinPanel"), nullptr);
    EXPECT_EQ(Find("TQUICanvas/GameUI"), nullptr);
}

TEST_F(Tutorial, EachLossCostsEnergyAndReplayBringsTheRoomBack) {
    TQDirector::SP()->LoadScene("Level0");
    ASSERT_TRUE(AtScene("Level0"));
    CloseGuideIfShown();
    // An earlier test may have ended at the welcome screen, whose daily sign-in opens by itself
    // and stays over the next scene until closed, as a player would close it.
    if (Shown("TQUICanvas/SignPanel")) Click("TQUICanvas/SignPanel/Box/CloseBtn");
    auto* user = EXUserDataManager::SP();
    const int cost = Game::WordConfig::SP()->EnergyExpendLose();
    const int max = Game::WordConfig::SP()->EnergyMax();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = user->GetEnergy();
        Click("Nest");
        ASSERT_TRUE(Within(120, [] { return Shown("TQUICanvas/GameLosePanel"); }));
        // A fresh record starts above the maximum, which every change clamps to.
        EXPECT_EQ(user->GetEnergy(), std::clamp(before - cost, 0, max));
        Frames(30);
        if (round == 0) {
            Click("TQUICanvas/GameLosePanel/Box/ResetBtn");
            ASSERT_TRUE(
                Within(60, [] { return Find("Key") != nullptr && Find("Nest") != nullptr; }));
            Frames(5);
            EXPECT_EQ(Find("TQUICanvas/GameLosePanel"), nullptr);
            EXPECT_TRUE(Shown("TQUICanvas/GameUI"));
        } else {
            Click("TQUICanvas/GameLosePanel/Box/HomeBtn");
            EXPECT_TRUE(AtScene("Welcome"));
        }
    }
}

TEST_F(Tutorial, ALaterStartGoesToWelcome) {
    TQDirector::SP()->LoadScene("Boot");
    ASSERT_TRUE(Within(10, [] { return Active() == "Boot"; }));
    EXPECT_TRUE(AtScene("Welcome"));
}

// A machine may ban every touch for a while (IsGlobal): taps reach nothing until it lifts the
// ban, then the same tap works.
TEST_F(Tutorial, AGlobalTouchBanStopsEveryTapUntilItIsLifted) {
    TQDirector::SP()->LoadScene("Level0");
    ASSERT_TRUE(AtScene("Level0"));
    CloseGuideIfShown();
    if (Shown("TQUICanvas/SignPanel")) Click("TQUICanvas/SignPanel/Box/CloseBtn");
    auto ban = [](bool on) {
        const std::string scene = R"({"objects": [{"name": "Ban", "components": [{"type":
            "StateMachine", "fsm": {"states": [{"name": "Go", "actions": [{"type": "EXTouchBan",
            "IsGlobal": true, "Ban": )" +
                                  std::string(on ? "true" : "false") + "}]}]}}]}]}";
        SceneData::BuildScene(SceneData::Parse(scene, "Scenes/Ban.scene.json"),
                              "Scenes/Ban.scene.json");
        Frames(1);
    };
    ban(true);
    Click("Key");
    Frames(10);
    EXPECT_NE(Find("Key"), nullptr) << "banned: the tap reached nothing";
    EXPECT_FALSE(Shown(kBagKey));
    ban(false);
    Click("Key");
    EXPECT_TRUE(Within(30, [] { return Shown(kBagKey); }));
}

}  // namespace
