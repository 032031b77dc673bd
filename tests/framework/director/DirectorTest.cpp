/*
 * Starts the engine against a temporary resource folder and checks what the director sets up: its
 * host object, screen fitting, main camera, raycaster and application events. An overlay puts the
 * test's engine configuration in place before Startup reads it. Most configurations name a launch
 * class that does not exist, so Startup throws at its last step, and the tests go on with the
 * framework objects made before it. The engine loop is shared by the whole process, so a test that
 * starts it more than once resets it in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/director/TQDirector.h"
#include "framework/director/TQLaunchApp.h"
#include "framework/input/TQInputModule.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// A resource folder that mirrors the real one, with its own engine configuration.
class ResourceOverlay {
public:
    // Must be created before Startup and kept alive while resources are read. A null configuration
    // leaves the file out altogether, which gives the start-up without one.
    explicit ResourceOverlay(const char* engineConfig) {
        // The counter keeps overlays apart that are made one after another in the same process.
        dir_ = fs::temp_directory_path() /
               ("tolq-director-" + std::to_string(::getpid()) + "-" + std::to_string(n_++));
        fs::create_directories(dir_);
        original_ = Resources::Root();
        // Links the top-level entries of the real folder except the configuration, which is to
        // come from the test. The link targets are absolute because a relative one would be
        // resolved from the temporary folder.
        for (auto& e : fs::directory_iterator(original_))
            if (e.path().filename() != "TQEngineConfig.asset.json")
                fs::create_symlink(fs::absolute(e.path()), dir_ / e.path().filename());
        if (engineConfig) std::ofstream(dir_ / "TQEngineConfig.asset.json") << engineConfig;
        Resources::SetRoot(dir_);
    }
    // Puts the old root back before the folder goes, so the root does not point at a deleted path.
    // Deleting removes the links, not what they lead to, and the error code form keeps the
    // destructor from throwing.
    ~ResourceOverlay() {
        Resources::SetRoot(original_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    static inline int n_ = 0;
    fs::path dir_, original_;
};

class DirectorTest : public TolqTest::EngineTest {
protected:
    // The camera size expected in the scene test follows from this screen size.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetScreen(1080, 1920);
    }
    void TearDown() override { EngineTest::TearDown(); }
};

// Keeps only the tags, in the order they arrive; the arguments are dropped.
struct EventLog {
    std::vector<std::string> tags;
    void On(std::string_view tag, Args) { tags.emplace_back(tag); }
};

}  // namespace

TEST(DirectorFit, ScreenFittingInSinglePrecision) {
    struct Case {
        ScreenAdaptationEnum rule;
        int w, h;
        float match, uiScale, cameraSize;
    } cases[] = {
        {ScreenAdaptationEnum::FixHeight, 1080, 1920, 0, 0.592593f, 5.688889f},
        {ScreenAdaptationEnum::FixHeight, 1536, 2048, 1, 0.554688f, 5.68f},
        {ScreenAdaptationEnum::FixWidth, 1136, 640, 0, 640.0f / 1136.0f,
         (640.0f / 1136.0f * 640.0f) / 200.0f},
        {ScreenAdaptationEnum::FixWidth, 2000, 640, 1, 1136.0f / 640.0f, 5.68f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The expected numbers follow one pattern. With match 0 the scale is reference width over
        // screen width, 640 / 1080 = 0.592593; with match 1 it is reference height over screen
        // height, 1136 / 2048 = 0.554688. The camera size is the scaled screen height over 200:
        // 1920 * 0.592593 / 200 = 5.688889.
        auto f = TQDirector::CalculateScreenAdaptation(c.rule, {640, 1136}, c.w, c.h);
        // Compared exactly because it is either 0 or 1; the other two come out of single-precision
        // division and need a tolerance.
        EXPECT_EQ(f.matchWidthOrHeight, c.match);
        EXPECT_NEAR(f.uiScale, c.uiScale, 1e-6);
        EXPECT_NEAR(f.cameraSize, c.cameraSize, 1e-5);
    }
}

// The first case sets nothing and so lists the defaults; the others set a few members and expect
// the rest unchanged. CameraPosZ is spelled without the m_ prefix in the JSON too.
TEST(TQEngineConfigAsset, UnsetFieldsKeepTheirDefaults) {
    EXPECT_STREQ(TQEngineConfig::TQEngineConfigFileName, "TQEngineConfig");
    EXPECT_STREQ(TQEngineConfig::TQUICanavsSortingLayer, "TQUILayer");
    struct Case {
        const char* json;
        Vector2 reference;
        ScreenAdaptationEnum rule;
        bool uiEventSystem;
        float cameraFar, cameraPosZ;
        const char *module, *launch;
    } cases[] = {
        {"{}", {640, 1136}, ScreenAdaptationEnum::FixHeight, true, 1000, -10, "", ""},
        {R"({"m_ScreenAdaptationEnum": 1, "m_LaunchClassName": "Launch"})",
         {640, 1136},
         ScreenAdaptationEnum::FixWidth,
         true,
         1000,
         -10,
         "",
         "Launch"},
        {R"({"m_ReferenceResolution": [720, 1280], "m_UIEventSystem": false, "m_CameraFar": 50,
            "m_AssemblyName": "Game", "CameraPosZ": -20})",
         {720, 1280},
         ScreenAdaptationEnum::FixHeight,
         false,
         50,
         -20,
         "Game",
         ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto cfg = TQEngineConfig::FromJsonText(c.json, "TQEngineConfig.asset.json");
        ASSERT_NE(cfg, nullptr);
        EXPECT_EQ(cfg->ReferenceResolution(), c.reference);
        EXPECT_EQ(cfg->ScreenAdaptationEnum(), c.rule);
        EXPECT_EQ(cfg->UIEventSystem(), c.uiEventSystem);
        EXPECT_EQ(cfg->CameraFar(), c.cameraFar);
        EXPECT_EQ(cfg->CameraPosZ, c.cameraPosZ);
        EXPECT_EQ(cfg->AssemblyName(), c.module);
        EXPECT_EQ(cfg->LaunchClassName(), c.launch);
    }
}

// The failed launch does not undo what came before it, so the director and its host can be
// examined after the exception. Director and root object must point at each other, and the input
// module sits on the same host.
TEST_F(DirectorTest, TheHiddenKeptHostCarriesTheDirectorAndTheInputModule) {
    ResourceOverlay cfg(R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})");
    EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
    TQDirector* director = TQDirector::SP();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->Root(), nullptr);
    EXPECT_EQ(director->Root()->m_Director, director);
    GameObject* host = director->Root()->gameObject();
    EXPECT_EQ(host->name(), "TQDirectorGo");
    EXPECT_TRUE(host->hideInHierarchy());
    EXPECT_TRUE(host->dontDestroyOnLoad());
    ASSERT_NE(director->TQInputModule(), nullptr);
    EXPECT_EQ(director->TQInputModule()->gameObject(), host);
}

TEST_F(DirectorTest, StartUpFailsWithTheSystemTexts) {
    {
        // The inner block ends the first overlay before the second one is made, so the second
        // finds the real folder as its root and not the temporary one.
        ResourceOverlay noConfig(nullptr);
        try {
            EngineLoop::Get().Startup("");
            ADD_FAILURE() << "no error";
        } catch (const TQStartupError& e) {
            // The text says that the Resources folder has no engine configuration file.
            EXPECT_STREQ(e.what(), "Resources文件夹下没有引擎配置文件!");
        }
    }
    // Drops what the first failed start left behind, so the second begins from a clean engine.
    EngineLoop::Get().Reset();
    {
        ResourceOverlay badLaunch(
            R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})");
        try {
            EngineLoop::Get().Startup("");
            ADD_FAILURE() << "no error";
        } catch (const TQStartupError& e) {
            // The text says that no launch class is set, and it also appears when, as here, a
            // class is named but cannot be found.
            EXPECT_STREQ(e.what(), "你没有设置游戏启动类!");
        }
        EXPECT_NE(TQEventManager::SP(), nullptr)
            << "the framework objects made before the launch step stay";
        EXPECT_NE(TQSchedule::SP(), nullptr);
    }
}

TEST_F(DirectorTest, ActiveSceneBindsTheMainCamera) {
    ResourceOverlay cfg(R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})");
    EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
    int ready = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&ready};
    TQDirector::SceneIsReadyMethod().Add(Delegate<void()>::Bind<&Counter::Hit>(&counter));
    // Registering only stores the builder; the camera comes into being when the scene is loaded,
    // which is why MainCamera is still null just below.
    SceneManager::RegisterScene("CamScene", [] {
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({3, 4, 0});
        cam->AddComponent<Camera>();
    });
    EXPECT_EQ(TQDirector::SP()->MainCamera(), nullptr);
    SceneManager::LoadScene("CamScene");
    // The scene becomes active and the director binds its camera within this frame.
    Frames(1);
    Camera* cam = TQDirector::SP()->MainCamera();
    ASSERT_NE(cam, nullptr);
    // The configuration names no resolution, so the default 640 x 1136 applies to the 1080 x 1920
    // screen: 1920 * 640 / 1080 / 200.
    EXPECT_NEAR(cam->orthographicSize(), 5.688889f, 1e-5);
    // The default far distance of 1000 plus the 10 units by which the camera is set back.
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 1010.0f);
    // Only z is replaced by the configured -10; x and y stay as the scene placed them.
    EXPECT_EQ(cam->transform()->position(), Vector3(3, 4, -10));
    EXPECT_EQ(TQDirector::SP()->CurScene().name, "CamScene");
    EXPECT_EQ(ready, 1);
}

// Losing focus and pausing together give one background event, and regaining both gives one
// foreground event. Quitting adds another background event, so a handler that saves there also
// runs on exit. The tags are compared at the end, so the test fixes their number and order, not
// which call of a pair sends them.
TEST_F(DirectorTest, PauseFocusAndQuitBecomeEvents) {
    ResourceOverlay cfg(R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})");
    EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
    EventLog log;
    auto handler = TQEventHandler::Bind<&EventLog::On>(&log);
    TQEventManager::SP()->AddEvent(TQDirector::Application_EnterBackground, handler, &log);
    TQEventManager::SP()->AddEvent(TQDirector::Application_EnterForeground, handler, &log);
    auto& loop = EngineLoop::Get();
    loop.NotifyPause(true);  // still focused: nothing
    EXPECT_TRUE(log.tags.empty());
    loop.NotifyFocus(false);
    loop.NotifyPause(true);
    loop.NotifyFocus(true);
    loop.NotifyPause(false);
    loop.NotifyQuit();
    EXPECT_EQ(log.tags, (std::vector<std::string>{"Application_EnterBackground",
                                                  "Application_EnterForeground",
                                                  "Application_EnterBackground"}));
}

TEST_F(DirectorTest, BackKeyCallsItsHandlersOnce) {
    ResourceOverlay cfg(R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})");
    EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
    SimulatedInput::KeyDown(KeyCode::Escape);
    Frames(1);  // no handler: nothing happens
    // The key must be released and a frame must pass, or the next KeyDown would not count as a new
    // press.
    SimulatedInput::KeyUp(KeyCode::Escape);
    Frames(1);
    int calls = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&calls};
    TQDirector::EscapeButtonMethod().Add(Delegate<void()>::Bind<&Counter::Hit>(&counter));
    SimulatedInput::KeyDown(KeyCode::Escape);
    Frames(3);  // held down: one call, in the frame it went down
    EXPECT_EQ(calls, 1);
}

// The limit tells the raycasters apart: 32 belongs to one added by the director, 7 to the scene's
// own, which must be neither replaced nor joined by a second. With the UI event system off none is
// added.
TEST_F(DirectorTest, SceneCamerasGetA2DRaycasterUnlessTheyHaveOne) {
    struct Case {
        const char* config;
        bool ownRaycaster;
        int expectedRaycasters;
        int expectedLimit;
    } cases[] = {
        {R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})", false, 1, 32},
        {R"({"m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})", true, 1, 7},
        {R"({"m_UIEventSystem": false, "m_AssemblyName": "Game", "m_LaunchClassName": "NoSuchLaunch"})",
         false, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.config);
        // Every case starts the engine again, so the previous start has to be cleared first.
        EngineLoop::Get().Reset();
        ResourceOverlay cfg(c.config);
        EXPECT_THROW(EngineLoop::Get().Startup(""), TQStartupError);
        // The scene builder captures nothing, so the case's choice reaches it through a static. It
        // must be set before LoadScene, since the builder reads it when the scene is made.
        static bool own;
        own = c.ownRaycaster;
        SceneManager::RegisterScene("RayScene", [] {
            auto* cam = GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<Camera>();
            if (own) cam->AddComponent<Physics2DRaycaster>()->SetMaxRayIntersections(7);
        });
        SceneManager::LoadScene("RayScene");
        Frames(1);
        auto* camGo = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camGo, nullptr);
        auto raycasters = camGo->GetComponents<Physics2DRaycaster>();
        ASSERT_EQ(static_cast<int>(raycasters.size()), c.expectedRaycasters);
        // The case without a raycaster has no limit to compare, so its expected 0 is never read.
        if (!raycasters.empty()) {
            EXPECT_EQ(raycasters[0]->maxRayIntersections(), c.expectedLimit);
        }
    }
}
