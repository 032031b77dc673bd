// The input demo scene played as the game plays it: the real launch, the director's input module
// and 2D raycaster, the scene from data, and fingers (or a mouse) injected frame by frame.
#include <gtest/gtest.h>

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
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/director/TQDirector.h"
#include "framework/input/DragManager.h"
#include "framework/input/TQPageView.h"
#include "game/demo/InputDemo.h"

using namespace Tolq;
using namespace Tolq::Engine;
namespace fs = std::filesystem;

namespace {

// Drives the input demo end to end: positions are read from the live scene, pointer events are
// queued through SimulatedInput, and frames are stepped by hand so that the engine acts on them.
// Results are read back from the board's counters, its status text, the captured log and the scene
// objects. The engine boots once and stays up between tests, while the scene, the board and the
// log are renewed for each one. Nothing moves unless Frames runs, so each injected event must be
// followed by at least one frame before its effect is checked.
constexpr float kStep = 1.0f / 60.0f;

class InputDemo : public ::testing::Test {
protected:
    // One boot for the whole suite, as the game boots once; each test reloads the scene.
    static void SetUpTestSuite() {
        // The process id keeps two runs on one machine from sharing, or deleting, each other's
        // folder.
        dataDir_ = fs::temp_directory_path() / ("tolq-inputdemo-" + std::to_string(::getpid()));
        fs::create_directories(dataDir_);
        Platform::SetPersistentDataPath(dataDir_);
        Platform::SetScreen(640, 1136);
        Renderer::InitNull(640, 1136);
        AudioMixer::Install(std::make_unique<NullMixer>());
        EngineLoop::Get().Startup("InputDemo");
    }
    static void TearDownTestSuite() {
        EngineLoop::Get().Reset();
        Renderer::Shutdown();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    void SetUp() override {
        logs_.clear();
        // The sink captures this fixture object, which gtest destroys after each test. The
        // previous sink is kept so that TearDown can put it back before the lambda's target is
        // gone.
        sink_ = Log::SetSink([this](LogLevel, std::string_view t) { logs_.emplace_back(t); });
        SimulatedInput::DeclareTouchDevice(true);
        Platform::SetSystemLanguage("en-US");  // the status card's words
        TQDirector::SP()->LoadScene("InputDemo");
        Frames(3);  // loaded, started, laid out
        board = Find("Canvas")->GetComponent<Game::InputDemoBoard>();
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        SimulatedInput::DeclareTouchDevice(true);
        Log::SetSink(sink_);
        // Any error logged since SetUp fails the test, even if its own checks passed, and the
        // offending line is printed.
        for (auto& l : logs_) EXPECT_EQ(l.find("[ERROR]"), std::string::npos) << l;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::Get().Frame(kStep);
    }
    // The part before the first slash picks a root by name, and the rest is looked up below it. A
    // missing root gives null, but the result of a child lookup is used at once, so the path below
    // the root must exist.
    static GameObject* Find(const std::string& path) {
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        const auto slash = path.find('/');
        for (GameObject* r : roots)
            if (r->name() == path.substr(0, slash))
                return slash == std::string::npos
                           ? r
                           : r->transform()->Find(path.substr(slash + 1))->gameObject();
        return nullptr;
    }
    // Where an object's origin (a UI element's pivot) is on the screen.
    static Vector2 At(const std::string& path) {
        // The place is read at the moment of the call; after a scroll or a page turn it has to be
        // asked for again.
        const Vector3 p = Camera::main()->WorldToScreenPoint(Find(path)->transform()->position());
        return {p.x, p.y};
    }
    // Press and lift fall in separate frames, so the input module sees a held finger in between.
    static void Tap(Vector2 at) {
        SimulatedInput::TouchDown(0, at);
        Frames(1);
        SimulatedInput::TouchUp(0, at);
        Frames(1);
    }
    // Presses at `from`, moves to `to` in `steps` frames, then lifts.
    static void Slide(Vector2 from, Vector2 to, int steps) {
        SimulatedInput::TouchDown(0, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The number of steps sets the speed: 80 pixels in 3 steps is about 27 a frame, a
            // flick, while 200 in 40 is 5 a frame, a slow drag. The cast matters, since integer
            // division would keep the finger at `from` until the last step.
            SimulatedInput::TouchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        SimulatedInput::TouchUp(0, to);
        Frames(1);
    }
    std::string Status() const { return board->m_Status.Get()->text(); }
    bool Logged(std::string_view part) const {
        for (auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Owned by the scene, so SetUp fetches it again after every reload.
    Game::InputDemoBoard* board = nullptr;
    std::vector<std::string> logs_;
    Log::Sink sink_;
    static inline fs::path dataDir_;
};

TEST_F(InputDemo, EveryTapArrivesOnceAndOnlyOnTheButtonItEnded) {
    const Vector2 tap = At("Canvas/TapBtn");
    for (int i = 0; i < 3; ++i) Tap(tap);
    EXPECT_EQ(board->taps(), 3);
    EXPECT_NE(Status().find("Taps: 3"), std::string::npos);

    // Pressed, grown while held, then slid off before the lift: no click.
    SimulatedInput::TouchDown(0, tap);
    Frames(1);
    EXPECT_GT(Find("Canvas/TapBtn")->transform()->localScale().x, 1.0f);
    // The finger has to move off in a frame of its own, so that the lift happens over the other
    // button.
    SimulatedInput::TouchMove(0, At("Canvas/HoldBtn"));
    Frames(1);
    SimulatedInput::TouchUp(0, At("Canvas/HoldBtn"));
    Frames(1);
    EXPECT_EQ(board->taps(), 3);
    EXPECT_EQ(Find("Canvas/TapBtn")->transform()->localScale().x, 1.0f);

    // A held button repeats its long press each frame and stops on the lift.
    SimulatedInput::TouchDown(0, At("Canvas/HoldBtn"));
    Frames(30);
    SimulatedInput::TouchUp(0, At("Canvas/HoldBtn"));
    Frames(5);
    // About one call a frame over 30 frames, with a little slack at either end. The upper bound
    // also proves the stop: 28 calls followed by five more frames of repeating would make 33.
    EXPECT_GE(board->holds(), 28);
    EXPECT_LE(board->holds(), 31);
    EXPECT_EQ(board->taps(), 3);
}

TEST_F(InputDemo, TheSoundToggleSwapsItsPictureBothWays) {
    auto* icon = Find("Canvas/SoundToggle/Icon")->GetComponent<Image>();
    Tap(At("Canvas/SoundToggle"));
    EXPECT_TRUE(board->soundOff());
    // Asserted rather than expected, because the next line reads the sprite's name.
    ASSERT_TRUE(icon->overrideSprite());
    EXPECT_EQ(icon->overrideSprite()->name(), "icon_sound_off");
    EXPECT_NE(Status().find("Sound: Off"), std::string::npos);
    Tap(At("Canvas/SoundToggle"));
    EXPECT_FALSE(board->soundOff());
    // Switching back clears the override instead of setting a second picture.
    EXPECT_FALSE(icon->overrideSprite());
}

TEST_F(InputDemo, PagesTurnByFlickSlowDragAndDots) {
    auto* pages = Find("Canvas/Pages")->GetComponent<TQPageView>();
    GameObject* dots = Find("Canvas/Dots");
    ASSERT_EQ(dots->childCount(), 3u);
    EXPECT_NE(Status().find("Page 1 of 3"), std::string::npos);
    const Vector2 centre = At("Canvas/Pages");
    const float px = 640.0f / 640.0f;  // screen pixels per canvas unit at this size

    // The cases run as a chain, each starting on the page the one before left: from 0 they go to
    // 1, 1, 2, 2 and 1. Reordering them changes the expected pages, which count from 0 while the
    // status text counts from 1.
    struct Case {
        const char* what;
        float dx;
        int frames;
        int page;
    } cases[] = {
        {"a short flick left turns forward", -80 * px, 3, 1},
        {"a slow drag under half the view springs back", -200 * px, 40, 1},
        {"a slow drag past half the view turns", -300 * px, 40, 2},
        {"a flick past the last page stays", -80 * px, 3, 2},
        {"a flick right turns back", 80 * px, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slide(centre, centre + Vector2(c.dx, 0), c.frames);
        // One second for the glide to settle, so the next case starts from a page at rest.
        Frames(60);
        EXPECT_EQ(pages->currentPage(), c.page);
        EXPECT_EQ(
            dots->child(static_cast<std::size_t>(c.page))->GetComponent<Image>()->sprite()->name(),
            "star");
    }
    // The page glided home: its centre is back under the view's centre.
    EXPECT_NEAR(At("Canvas/Pages/Content/Page2").x, centre.x, 2.0f);

    // The offset is 136 * 0.35 = 47.6 pixels to the left of the row's origin.
    Tap(At("Canvas/Dots") + Vector2(-(96 + 40) * 0.35f, 0));  // the first dot
    Frames(60);
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_NEAR(At("Canvas/Pages/Content/Page1").x, centre.x, 2.0f);
    EXPECT_NE(Status().find("Page 1 of 3"), std::string::npos);
    // None of the slides or the dot's tap leaked through to the tap button.
    EXPECT_EQ(board->taps(), 0);
}

TEST_F(InputDemo, SceneSpritesTakeTapsAndOnlyTheirOwnDrops) {
    // The lamp is a sprite with a collider: taps reach it through the camera's 2D raycaster.
    Tap(At("Lamp"));
    EXPECT_EQ(board->lampTaps(), 1);
    EXPECT_NE(Find("Lamp")->GetComponent<SpriteRenderer>()->color(),
              Color(0.45f, 0.47f, 0.55f, 1.0f));

    // The star pulled up out of the bag, carried to the basket and let go there.
    const Vector2 star = At("Canvas/Bag/Content/star");
    const Vector2 basket = At("Basket");
    GameObject* layer = Find("Canvas/DragLayer");
    SimulatedInput::TouchDown(0, star);
    Frames(1);
    // Straight up in moves of 8 pixels, ending at 80. The seventh, at 56, passes the 55-pixel
    // hand-over that turns a press on the bag into a pull.
    for (int i = 1; i <= 10; ++i) {
        SimulatedInput::TouchMove(0, star + Vector2(0, 8.0f * i));
        Frames(1);
    }
    // Without a drag under way the carry below would prove nothing, so the test ends here if the
    // pull failed.
    ASSERT_TRUE(DragManager::SP()->ActiveDrag());
    ASSERT_EQ(layer->childCount(), 1u);
    // Starts from the 80 pixels already climbed, so the finger doesn't jump; at i = 10 the terms
    // cancel and leave exactly the basket.
    for (int i = 1; i <= 10; ++i) {
        SimulatedInput::TouchMove(
            0, star + Vector2(0, 80) + (basket - star - Vector2(0, 80)) * (i / 10.0f));
        Frames(1);
    }
    // The picture follows the finger.
    EXPECT_NEAR(At("Canvas/DragLayer/Drag_star").x, basket.x, 1.0f);
    SimulatedInput::TouchUp(0, basket);
    Frames(2);
    EXPECT_EQ(board->drops(), 1);
    EXPECT_EQ(board->lastDropped(), "star");
    EXPECT_EQ(Find("Basket/Mark")->GetComponent<SpriteRenderer>()->sprite()->name(), "star");
    EXPECT_FALSE(DragManager::SP()->ActiveDrag());
    EXPECT_EQ(layer->childCount(), 0u);  // the picture went with the drop
    EXPECT_EQ(board->lampTaps(), 1);

    // The basket refuses the book: a miss, and nothing dropped.
    const Vector2 book = At("Canvas/Bag/Content/book");
    Slide(book, book + Vector2(0, 100), 10);
    EXPECT_EQ(board->misses(), 1);  // let go over the page view
    // Pressed at the same spot as before, so this also needs the missed book to be still in the
    // bag.
    SimulatedInput::TouchDown(0, book);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // The 80 pixels upward are there from the first move, so the press becomes a pull and not
        // a scroll. The separate move after the loop takes them off and brings the finger onto the
        // basket.
        SimulatedInput::TouchMove(0, book + (basket - book) * (i / 10.0f) + Vector2(0, 80));
        Frames(1);
    }
    SimulatedInput::TouchMove(0, basket);
    Frames(1);
    SimulatedInput::TouchUp(0, basket);
    Frames(2);
    // Still the star's drop alone.
    EXPECT_EQ(board->drops(), 1);
    EXPECT_EQ(board->misses(), 2);
    EXPECT_TRUE(Logged("InputDemo: missed 2"));
}

TEST_F(InputDemo, ASidewaysDragScrollsTheBagInsteadOfPullingAnItemOut) {
    auto* content = static_cast<RectTransform*>(Find("Canvas/Bag/Content")->transform());
    const float before = content->anchoredPosition().x;
    const Vector2 bulb = At("Canvas/Bag/Content/bulb");
    // Leftwards by 200 with a 30-pixel wobble: under the 55-pixel vertical hand-over.
    Slide(bulb, bulb + Vector2(-200, 30), 20);
    EXPECT_FALSE(DragManager::SP()->ActiveDrag());
    EXPECT_EQ(Find("Canvas/DragLayer")->childCount(), 0u);
    Frames(60);
    // A loose bound, a quarter of the finger's 200 pixels, taken after a second for the scroll to
    // settle.
    EXPECT_LT(content->anchoredPosition().x, before - 50);
    // No item was pulled out, so the lift doesn't count as a miss either.
    EXPECT_EQ(board->misses(), 0);
}

TEST_F(InputDemo, AMouseWithoutATouchScreenClicksAndDrags) {
    // SetUp declared a touch screen; TearDown declares it again for whatever runs next.
    SimulatedInput::DeclareTouchDevice(false);
    SimulatedInput::SetMousePresent(true);
    // Button events carry no position, so the pointer is moved first and given a frame to arrive.
    auto click = [](Vector2 at) {
        SimulatedInput::MouseMove(at);
        Frames(1);
        SimulatedInput::MouseDown(MouseButton::Left);
        Frames(1);
        SimulatedInput::MouseUp(MouseButton::Left);
        Frames(1);
    };
    click(At("Canvas/TapBtn"));
    click(At("Lamp"));
    EXPECT_EQ(board->taps(), 1);
    EXPECT_EQ(board->lampTaps(), 1);

    const Vector2 star = At("Canvas/Bag/Content/star");
    const Vector2 basket = At("Basket");
    SimulatedInput::MouseMove(star);
    Frames(1);
    SimulatedInput::MouseDown(MouseButton::Left);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        // Moves 1 to 19 run 80 pixels above the straight line, which makes the first one a pull
        // out of the bag; move 20 drops the offset and lands on the basket.
        SimulatedInput::MouseMove(star + (basket - star) * (i / 20.0f) +
                                  Vector2(0, i < 20 ? 80.0f : 0.0f));
        Frames(1);
    }
    SimulatedInput::MouseUp(MouseButton::Left);
    Frames(2);
    EXPECT_EQ(board->drops(), 1);
    EXPECT_EQ(Find("Canvas/DragLayer")->childCount(), 0u);
}

}  // namespace
