// Push button, toggle and grey-out: pointer rules, long press, toggle events, material instances.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/input/ui/GraphicRaycaster.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"
#include "framework/ui/buttons/TQImageGray.h"
#include "support/EngineFixture.h"
#include "support/WindowFocus.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Presses buttons, toggles and images with synthetic touches and mouse buttons and checks their
// scale, events, long presses and materials. The press helpers place the input at a component's
// screen point, then Frame runs one engine frame, which delivers it, and after that one step of
// the schedule that drives long presses. Counter receives the delegates: some calls are only
// counted, others go into one shared list so that the order between different events can be
// compared. The schedule is installed before a button is made and stays in place until the engine
// is torn down.
struct Counter {
    int clicks = 0, longPresses = 0;
    std::vector<std::string> events;
    void Click() { ++clicks; }
    void LongPress() { ++longPresses; }
    void Value(bool v) { events.push_back(std::string("value:") + (v ? "1" : "0")); }
    void Clicked(bool v) { events.push_back(std::string("click:") + (v ? "1" : "0")); }
    void Announced(std::string_view tag, Args) { events.push_back(std::string(tag)); }
    void PushClicked() { events.push_back("push"); }
};

// Buttons on a canvas in front of a camera, pressed through the event system with synthetic
// touches and mouse buttons; one canvas unit is one screen pixel.
class ButtonsTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TQSchedule::SetSP(&schedule);
        SortingLayer::SetLayers({"Default", "TQUILayer"});
        Platform::SetScreen(640, 960);
        Renderer::InitNull(640, 960);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        // This is half the height of the view: 9.6 world units cover 960 pixels, which gives 100
        // pixels to a unit.
        camera->SetOrthographicSize(4.8f);
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(10);
        root->AddComponent<GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<StandaloneInputModule>();
        // Touch is the normal state of these tests; MouseTap turns it off for the length of one
        // click.
        SimulatedInput::DeclareTouchDevice(true);
        sprite = Sprite::LoadResource("Img/UI/ui#btn_green");
        // A fatal failure here ends SetUp, and the test body is then not run, so tests may use
        // sprite without a check of their own.
        ASSERT_TRUE(sprite);
        Frames(1);
    }
    // The base tear-down runs while the renderer and the schedule are still in place. The schedule
    // is a member of the fixture, so the global pointer to it must be cleared before the fixture
    // goes.
    void TearDown() override {
        EngineTest::TearDown();
        Renderer::Shutdown();
        TQSchedule::SetSP(nullptr);
    }
    // An image at x canvas units right of the centre (buttons sit side by side).
    GameObject* ImageObject(const char* name) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, canvas->gameObject());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // The first image sits at -240, the second at -120, the fifth at 240. With a width of 100
        // this leaves gaps of 20, so a press at one centre cannot hit its neighbour. A sixth would
        // be centred at 360, beyond the screen edge at 320.
        rt->SetAnchoredPosition({-240.0f + 120.0f * static_cast<float>(placed++), 0});
        rt->SetSizeDelta({100, 60});
        go->AddComponent<Image>()->SetSprite(sprite);
        return go;
    }
    // Makes a button whose long-press flag is already set when it is enabled, since a later change
    // waits for the next enable. Both delegates are bound whatever the flag says, so a plain
    // button that fired a long press would be counted too.
    TQButtonScale* Button(const char* name, bool longPress = false) {
        GameObject* go = ImageObject(name);
        go->SetActive(false);  // fields are set before the button wakes, as a prefab does
        auto* b = go->AddComponent<TQButtonScale>();
        b->SetIsLongPress(longPress);
        go->SetActive(true);
        b->onClick.Add(Delegate<void()>::Bind<&Counter::Click>(&counter));
        b->onLongPress.Add(Delegate<void()>::Bind<&Counter::LongPress>(&counter));
        return b;
    }
    // Screen point of a component: the centre of the 640 by 960 screen is (320, 480), so the first
    // image at -240 is pressed at (80, 480). This holds only for direct children of the canvas
    // that are anchored at its centre.
    static Vector2 At(Component* c) {
        const auto* rt = static_cast<RectTransform*>(c->transform());
        return {320 + rt->anchoredPosition().x, 480 + rt->anchoredPosition().y};
    }
    // One frame with the director's late step driving the scheduler.
    void Frame() {
        // The engine frame comes first, so a press or a release is already known when the schedule
        // runs. A held button thus gets its first long-press call within the Frame of the press,
        // and a released one gets none in the Frame of the release.
        Frames(1);
        schedule.Update(1.0f / 60.0f);
    }
    void Down(Component* c) {
        SimulatedInput::TouchDown(0, At(c));
        Frame();
    }
    void Up(Component* c) {
        SimulatedInput::TouchUp(0, At(c));
        Frame();
    }
    void Tap(Component* c) {
        Down(c);
        Up(c);
    }
    // Clicks with a mouse button in two frames, with the touch device switched off meanwhile and
    // declared again at the end.
    void MouseTap(Component* c, MouseButton button) {
        SimulatedInput::DeclareTouchDevice(false);
        SimulatedInput::MouseMove(At(c));
        SimulatedInput::MouseDown(button);
        Frame();
        // Taken between press and release, because the button is back at its normal scale by the
        // time the caller can look.
        scaleWhileDown = c->transform()->localScale();
        SimulatedInput::MouseUp(button);
        Frame();
        SimulatedInput::DeclareTouchDevice(true);
    }
    // Reads the material set on the image, which suits buttons, as they give their image one of
    // its own. The TQImageGray tests ask for materialForRendering instead, because there the grey
    // can land on a copy.
    static bool Gray(const Image* img) { return img->material()->IsKeywordEnabled(kUIGrayKeyword); }

    TQSchedule schedule;
    Counter counter;
    std::shared_ptr<Sprite> sprite;
    Canvas* canvas = nullptr;
    int placed = 0;
    // Starts at zero, which equals neither the resting scale of 1 nor the pressed scale of 1.1, so
    // a check without a MouseTap before it fails.
    Vector3 scaleWhileDown{0, 0, 0};
};

// Only the left button, or a touch, scales the button to 1.1 in x and y and counts a click. z
// stays at 1 throughout.
TEST_F(ButtonsTest, LeftPressScalesAndClicksOtherButtonsDoNothing) {
    TQButtonScale* b = Button("btn");
    for (MouseButton other : {MouseButton::Right, MouseButton::Middle}) {
        MouseTap(b, other);
        EXPECT_EQ(scaleWhileDown, Vector3(1, 1, 1));
        EXPECT_EQ(counter.clicks, 0);
    }
    MouseTap(b, MouseButton::Left);
    EXPECT_EQ(scaleWhileDown, Vector3(1.1f, 1.1f, 1));
    EXPECT_EQ(counter.clicks, 1);

    Down(b);  // a touch is the left button
    EXPECT_EQ(b->transform()->localScale(), Vector3(1.1f, 1.1f, 1));
    EXPECT_TRUE(b->isDown());
    Up(b);
    EXPECT_EQ(b->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(ButtonsTest, ANonInteractableButtonIsGreyAndDead) {
    TQButtonScale* b = Button("btn");
    auto* img = b->gameObject()->GetComponent<Image>();
    // Greying switches a keyword on the material, so with the shared default material it would
    // reach other images too; hence the fatal check.
    ASSERT_NE(img->material(), Material::DefaultUI()) << "the button's image has its own material";
    EXPECT_EQ(img->material()->shader()->name(), "TolqUI/Default");
    EXPECT_FALSE(Gray(img));

    b->SetInteractable(false);
    EXPECT_TRUE(Gray(img));
    Down(b);
    EXPECT_EQ(b->transform()->localScale(), Vector3(1, 1, 1));
    Up(b);
    EXPECT_EQ(counter.clicks, 0);

    // The version is read after greying, so an equal number later shows that setting the same
    // value did not touch the material again.
    const std::uint32_t version = img->material()->version();
    b->SetInteractable(false);  // the same value: nothing
    EXPECT_EQ(img->material()->version(), version);
    b->SetInteractable(true);
    EXPECT_FALSE(Gray(img));
}

TEST_F(ButtonsTest, LongPressFiresEveryFrameWhileHeld) {
    TQButtonScale* held = Button("held", true);
    TQButtonScale* plain = Button("plain", false);
    SimulatedInput::TouchDown(0, At(held));
    Frames(1);  // pressed in this frame's input step; the scheduler runs after it
    // Each pass steps the schedule once and then runs a frame with the finger still down, so ten
    // passes give exactly ten calls. The first comes straight after the frame of the press.
    for (int i = 0; i < 10; ++i) {
        schedule.Update(1.0f / 60.0f);
        Frames(1);
    }
    EXPECT_EQ(counter.longPresses, 10);
    // The release is delivered before the schedule steps, so the count stays at 10 both here and
    // in the extra frame.
    Up(held);
    Frame();
    EXPECT_EQ(counter.longPresses, 10);

    Down(plain);  // no long press on a plain button
    for (int i = 0; i < 5; ++i) Frame();
    Up(plain);
    EXPECT_EQ(counter.longPresses, 10);

    Down(held);
    // This is already 11, because Down itself ended with a schedule step while the button was
    // held.
    const int before = counter.longPresses;
    held->gameObject()->SetActive(false);  // disabling drops the entry and the down flag
    // The finger is still on the button, but enabling it again does not take up the old press;
    // that needs a new touch.
    held->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(counter.longPresses, before);
    EXPECT_FALSE(held->isDown());
}

TEST_F(ButtonsTest, ALongPressStopsWhenTheWindowLosesFocus) {
    TQButtonScale* held = Button("held", true);
    Down(held);
    Frame();
    const int before = counter.longPresses;
    // Without a call before the focus is lost, the equal counts at the end would prove nothing.
    ASSERT_GT(before, 0);
    TolqTest::WindowFocus(false);  // the finger's lift will never arrive
    for (int i = 0; i < 10; ++i) Frame();
    // The return of the focus must not revive the press. It counts as cancelled: the scale is back
    // to 1, the down flag is cleared and no click follows.
    TolqTest::WindowFocus(true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(counter.longPresses, before);
    EXPECT_FALSE(held->isDown());
    EXPECT_EQ(held->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(counter.clicks, 0);
}

// The flag is switched off while the button still has its entry in the schedule. A clean-up that
// went by the current flag would skip that entry, and the schedule would keep calling a dead
// object.
TEST_F(ButtonsTest, ADestroyedLongPressButtonLeavesNoEntryBehind) {
    TQButtonScale* b = Button("held", true);
    Frame();
    b->SetIsLongPress(false);  // takes effect at the next enable; the entry must still go
    GameObject::Destroy(b->gameObject());
    // Destroy does not act at once, as DestroyImmediate does, so a frame has to pass before the
    // button is gone.
    Frame();
    Frame();  // would call the destroyed button if its entry were left
    EXPECT_EQ(schedule.OwnerCount(), 0u);
}

// onValueChange fires when the state really changes, from code or by a tap; onClick fires for taps
// only. The image shows m_disableSp while the state is true and its own sprite otherwise.
TEST_F(ButtonsTest, ToggleFromCodeAndByClick) {
    GameObject* go = ImageObject("sound");
    auto* t = go->AddComponent<TQButtonToggle>();
    t->m_disableSp = Sprite::LoadResource("Img/UI/ui#icon_sound_off");
    t->onValueChange.Add(Delegate<void(bool)>::Bind<&Counter::Value>(&counter));
    t->onClick.Add(Delegate<void(bool)>::Bind<&Counter::Clicked>(&counter));
    auto* img = go->GetComponent<Image>();

    t->SetIsDisable(false);
    EXPECT_TRUE(counter.events.empty()) << "the same state fires nothing";
    t->SetIsDisable(true);
    EXPECT_EQ(counter.events, (std::vector<std::string>{"value:1"}));
    EXPECT_EQ(img->activeSprite(), t->m_disableSp);

    counter.events.clear();
    // The state was true, so the tap turns it to false. Both handlers receive the new state, the
    // value handler first.
    Tap(t);
    EXPECT_EQ(counter.events, (std::vector<std::string>{"value:0", "click:0"}));
    EXPECT_EQ(img->activeSprite(), sprite) << "the image's own picture shows again";

    counter.events.clear();
    MouseTap(t, MouseButton::Right);
    t->SetInteractable(false);
    Tap(t);
    EXPECT_TRUE(counter.events.empty());
    // Neither the right button nor the tap on a toggle that is off has flipped the state left by
    // the earlier tap.
    EXPECT_FALSE(t->isDisable());
}

// The announcement and the handlers of both buttons write into one list, so its order shows that
// the bus is told first. The toggle starts at false, so its tap reports click:1.
TEST_F(ButtonsTest, EveryClickIsAnnouncedBeforeTheButtonsOwnHandlers) {
    TQEventManager bus;
    TQEventManager::SetSP(&bus);
    bus.AddEvent(kTQButtonClickEvent, TQEventHandler::Bind<&Counter::Announced>(&counter), this);
    TQButtonScale* push = Button("btn");
    push->onClick.Add(Delegate<void()>::Bind<&Counter::PushClicked>(&counter));
    GameObject* go = ImageObject("sound");
    auto* toggle = go->AddComponent<TQButtonToggle>();
    toggle->onClick.Add(Delegate<void(bool)>::Bind<&Counter::Clicked>(&counter));

    Tap(push);
    Tap(toggle);
    EXPECT_EQ(counter.events, (std::vector<std::string>{kTQButtonClickEvent, "push",
                                                        kTQButtonClickEvent, "click:1"}));
    // No click, no announcement: other mouse buttons, buttons that are off.
    counter.events.clear();
    MouseTap(push, MouseButton::Right);
    push->SetInteractable(false);
    toggle->SetInteractable(false);
    Tap(push);
    Tap(toggle);
    EXPECT_TRUE(counter.events.empty());
    // bus is local to this test, so the global pointer is cleared before it goes out of scope; the
    // tear-down that follows must not find a dead bus.
    TQEventManager::SetSP(nullptr);
}

TEST_F(ButtonsTest, GreyingOneImageNeverGreysAnother) {
    TQButtonScale* a = Button("a");
    TQButtonScale* b = Button("b");
    a->SetInteractable(false);
    auto* ia = a->gameObject()->GetComponent<Image>();
    auto* ib = b->gameObject()->GetComponent<Image>();
    EXPECT_TRUE(Gray(ia));
    EXPECT_FALSE(Gray(ib));
    // Images without a material of their own draw with this one, so the keyword must not reach it.
    EXPECT_FALSE(Material::DefaultUI()->IsKeywordEnabled(kUIGrayKeyword));

    GameObject* g1 = ImageObject("g1");
    GameObject* g2 = ImageObject("g2");
    auto* gray1 = g1->AddComponent<TQImageGray>();
    g2->AddComponent<TQImageGray>();
    gray1->SetIsGray(true);
    auto* i1 = g1->GetComponent<Image>();
    auto* i2 = g2->GetComponent<Image>();
    // Asks for the material that is really drawn with, since TQImageGray may put the grey on a
    // copy and leave the image's own setting alone.
    EXPECT_TRUE(i1->materialForRendering()->IsKeywordEnabled(kUIGrayKeyword));
    EXPECT_FALSE(i2->materialForRendering()->IsKeywordEnabled(kUIGrayKeyword));
    EXPECT_NE(i1->materialForRendering(), i2->materialForRendering());
}

// The grey has to be applied again whenever the image works out its drawing material: after being
// marked dirty, and after another material is put on it.
TEST_F(ButtonsTest, GreySurvivesMaterialRebuildsAndSharedMaterials) {
    GameObject* go = ImageObject("g");
    auto* gray = go->AddComponent<TQImageGray>();
    auto* img = go->GetComponent<Image>();
    gray->SetIsGray(true);
    img->SetMaterialDirty();
    EXPECT_TRUE(img->materialForRendering()->IsKeywordEnabled(kUIGrayKeyword));

    // Someone puts a shared material on the image: the grey lands on a copy of it.
    auto shared = std::make_shared<Material>(*Material::DefaultUI());
    img->SetMaterial(shared);
    const auto& drawn = img->materialForRendering();
    EXPECT_NE(drawn, shared);
    EXPECT_TRUE(drawn->IsKeywordEnabled(kUIGrayKeyword));
    // Other users of the shared material must not turn grey, so it stays as it was.
    EXPECT_FALSE(shared->IsKeywordEnabled(kUIGrayKeyword));
    // Kept to compare after the next rebuild; the same address means that the copy was used again.
    const Material* copy = drawn.get();
    img->SetMaterialDirty();
    EXPECT_EQ(img->materialForRendering().get(), copy) << "one copy per base, not per rebuild";

    // Switching the grey off must also work on the copy made for the shared material, not only on
    // the material the image began with.
    gray->SetIsGray(false);
    EXPECT_FALSE(img->materialForRendering()->IsKeywordEnabled(kUIGrayKeyword));
}

}  // namespace
