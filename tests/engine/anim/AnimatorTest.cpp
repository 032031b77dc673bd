/*
 * Checks the animation system on real game objects: a controller read from JSON is given to an
 * Animator, a state is played, and the pose is read back from the transforms and sprite renderers.
 * Time moves in one of two ways: Frames runs the engine for a number of frames, 60 to the second,
 * while a direct Update takes a step of a chosen length, and Update(0) applies the pose without
 * moving on. Clip events come back as messages to a logging component, whose handlers can also
 * replay, disable or destroy the animator in the middle of a step. The last tests cover data
 * errors, scene data and allocations.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;
using Json = nlohmann::json;

namespace {

// Records the animation events that reach its object.
class EventLog : public Component {
public:
    // Holds the calls in the order they arrive, so that a test can compare order and number in one
    // go. Tests clear it between steps.
    std::vector<std::string> seen;
    static inline int pings = 0;  // outlives the component
    void Ping() {
        ++pings;
        seen.push_back("Ping");
    }
    void Say(std::string s) { seen.push_back("Say:" + s); }
    // Calls back into the animator while it is still handing out the events of a step, so the
    // state changes under the running loop.
    void Jump() {
        seen.push_back("Jump");
        if (auto* a = gameObject()->GetComponent<Animator>()) a->Play("Other", 0, 0);
    }
    // Disables the animator from inside its own step. The flag stays off afterwards, so a test has
    // to enable it before it plays on.
    void Stop() {
        seen.push_back("Stop");
        if (auto* a = gameObject()->GetComponent<Animator>()) a->SetEnabled(false);
    }
    // A plain counter, apart from seen: adding strings to the vector could allocate, and the
    // allocation test counts these calls while it measures.
    int passes = 0;
    void onTQAnimateComplete() { ++passes; }
    void onTQEvent(std::string) { ++passes; }
    // Asks for the destruction of the object that owns both this component and the animator that
    // is calling it.
    void Vanish() {
        seen.push_back("Vanish");
        GameObject::Destroy(gameObject());
    }
};

}  // namespace

// Clip events name their function as text, so a handler can be reached only under a name
// registered here. A new handler needs its line in this list as well as its method.
TOLQ_COMPONENT(EventLog, "AnimTestEventLog") {
    t.Message("Ping", &EventLog::Ping);
    t.Message("Say", &EventLog::Say);
    t.Message("Jump", &EventLog::Jump);
    t.Message("Stop", &EventLog::Stop);
    t.Message("Vanish", &EventLog::Vanish);
    t.Message("onTQAnimateComplete", &EventLog::onTQAnimateComplete);
    t.Message("onTQEvent", &EventLog::onTQEvent);
}

namespace {

std::shared_ptr<AnimatorController> Controller(const char* text) {
    return AnimatorController::FromJson(Json::parse(text), "test.controller.json");
}

// One second; x goes 0 -> 2 linearly, the child "Arm" turns 0 -> 90, scale steps at 0.5.
const char* kMoveController = R"({"layers": [{"states": [
  {"name": "Move", "clip": {"length": 1, "curves": [
     {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 0, 0]}]},
     {"path": "Arm", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]},
     {"property": "localScale", "interpolation": "step",
      "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 2, 2]}]}]}},
  {"name": "Loop", "loop": true, "clip": {"length": 1, "curves": [
     {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [1, 0, 0]}]}]}},
  {"name": "Fast", "speed": 2, "clip": {"length": 1, "curves": [
     {"property": "localPosition", "keys": [{"t": 0, "v": [0, 5, 0]}, {"t": 1, "v": [0, 6, 0]}]}]}}
]}, {"name": "Overlay", "states": [
  {"name": "Tint", "clip": {"length": 1, "curves": [
     {"path": "Arm", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 3, 0]}]}]}}
]}]})";

// Events at 0, 0.25 (with a text), 0.5 and 1 of a one-second clip.
const char* kEventController = R"({"layers": [{"states": [
  {"name": "Beat", "loop": true, "clip": {"length": 1, "events": [
     {"time": 0, "function": "Ping"}, {"time": 0.25, "function": "Say", "string": "a"},
     {"time": 0.5, "function": "Ping"}, {"time": 1, "function": "Say", "string": "end"}]}},
  {"name": "Once", "clip": {"length": 1, "events": [
     {"time": 0.5, "function": "Ping"}, {"time": 1, "function": "Say", "string": "end"}]}},
  {"name": "Jumper", "clip": {"length": 1, "events": [
     {"time": 0.2, "function": "Jump"}, {"time": 0.4, "function": "Ping"}]}},
  {"name": "Stopper", "clip": {"length": 1, "events": [
     {"time": 0.2, "function": "Stop"}, {"time": 0.4, "function": "Ping"}]}},
  {"name": "Vanisher", "clip": {"length": 1, "events": [
     {"time": 0.2, "function": "Vanish"}, {"time": 0.4, "function": "Ping"}]}},
  {"name": "Other", "clip": {"length": 1, "events": [{"time": 0.9, "function": "Say", "string": "other"}]}}
]}]})";

// The child has to be called "Arm", because the curves find it by that path. The log sits on the
// animator's own object, where the events are delivered.
class AnimatorTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        // The engine's set-up comes first, since the objects below are created in the world it
        // prepares.
        EngineTest::SetUp();
        go = GameObject::Create("Hero");
        arm = GameObject::Create("Arm", go);
        anim = go->AddComponent<Animator>();
        log = go->AddComponent<EventLog>();
    }
    GameObject* go = nullptr;
    GameObject* arm = nullptr;
    Animator* anim = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, PosesAtNormalisedTimes) {
    anim->SetController(Controller(kMoveController));
    struct Row {
        float time;
        float x, armAngle, scale;
    };
    // At 0.25 the line gives x = 0.25 * 2 = 0.5 and 0.25 * 90 = 22.5 degrees, while the scale
    // still holds its first key. At 0.5 the step has already switched to 2: a key counts from its
    // own time on. Time 1.5 lies past the end of a state that does not loop and shows the same
    // pose as 1.
    for (Row r : {Row{0, 0, 0, 1}, Row{0.25f, 0.5f, 22.5f, 1}, Row{0.5f, 1, 45, 2},
                  Row{0.75f, 1.5f, 67.5f, 2}, Row{1, 2, 90, 2}, Row{1.5f, 2, 90, 2}}) {
        anim->Play("Move", 0, r.time);
        // Play only sets the state and its time; the step of zero writes the pose to the
        // transforms.
        anim->Update(0);
        EXPECT_NEAR(go->transform()->localPosition().x, r.x, 1e-5f) << "t=" << r.time;
        EXPECT_NEAR(ToEulerDegrees(arm->transform()->localRotation()).z, r.armAngle, 1e-3f)
            << "t=" << r.time;
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, r.scale) << "t=" << r.time;
    }
}

TEST_F(AnimatorTest, LoopingStatesWrapButShowTheEndAtTheEndOfAPass) {
    anim->SetController(Controller(kMoveController));
    struct Row {
        float time, x;
    };
    // A time of 1.25 wraps to 0.25, and -0.25 counts back from the end to 0.75. Whole numbers are
    // the special case: 1 and 2 show the end of the pass, x = 1, where a plain remainder would
    // give 0 and jump back to the start.
    for (Row r : {Row{0.25f, 0.25f}, Row{1, 1}, Row{1.25f, 0.25f}, Row{2, 1}, Row{-0.25f, 0.75f}}) {
        anim->Play("Loop", 0, r.time);
        anim->Update(0);
        EXPECT_NEAR(go->transform()->localPosition().x, r.x, 1e-5f) << "t=" << r.time;
    }
}

TEST_F(AnimatorTest, AdvancesByGameTimeWithAnimatorAndStateSpeeds) {
    anim->SetController(Controller(kMoveController));
    anim->Play("Move");
    // Thirty frames are half a second, so the one-second clip stands at 0.5 and x at 1.
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().x, 1, 1e-3f);
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Move"));
    // The info carries the state's name as a hash, so it must come from the same function that
    // callers use to compare.
    EXPECT_EQ(info.shortNameHash, AnimatorController::StringToHash("Move"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_FALSE(info.loop);
    anim->SetSpeed(2);
    // A quarter of a second at speed 2 covers the remaining half of the clip: 0.5 + 0.25 * 2 = 1.
    Frames(15);
    EXPECT_NEAR(go->transform()->localPosition().x, 2, 1e-3f);
    Frames(30);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1)
        << "time goes on past the end";
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2) << "the pose holds the last frame";

    anim->SetSpeed(1);
    anim->Play("Fast");  // state speed 2
    // The state's own speed does the doubling here, the animator's being back at 1: 0.25 s * 2 =
    // 0.5, and y is halfway from 5 to 6.
    Frames(15);
    EXPECT_NEAR(go->transform()->localPosition().y, 5.5f, 1e-3f);
    // The scale is put back before the check below, so that a failure there cannot leave the
    // game's time stopped.
    Time::SetTimeScale(0);
    Frames(30);
    Time::SetTimeScale(1);
    EXPECT_NEAR(go->transform()->localPosition().y, 5.5f, 1e-3f) << "game time stood still";
}

TEST_F(AnimatorTest, PlayWithoutATimeLeavesARunningStateAlone) {
    anim->SetController(Controller(kMoveController));
    anim->Play("Move");
    Frames(30);
    anim->Play("Move");  // already playing: not restarted
    // One more frame takes the time just past 0.5; a restart would have put it near 0.017.
    Frames(1);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    anim->Play("Move", -1, 0);  // an explicit time restarts it
    // The new time can be read at once, before any update has applied its pose.
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // Layer -1 finds the layer that has the state; layers pose independently.
    anim->Play("Tint", -1, 0.5f);
    anim->Update(0);
    // Tint belongs to the second layer, index 1. It moves the arm's position, halfway from 0 to 3,
    // while Move on layer 0 turns the same arm, so neither overwrites the other.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("Tint"));
    EXPECT_NEAR(arm->transform()->localPosition().y, 1.5f, 1e-5f);
    // An unknown state is reported in the log and changes nothing: the call does not throw, and
    // layer 0 stays in Move.
    anim->Play("Nope");
    anim->Play("Nope");
    EXPECT_TRUE(Logged("no state 'Nope'"));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Move"));
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPoseAndGoesOnWhereItStopped) {
    anim->SetController(Controller(kMoveController));
    anim->Play("Move", 0, 0);
    // A quarter of a second brings x to 0.5.
    Frames(15);
    const float x = go->transform()->localPosition().x;
    anim->SetEnabled(false);
    Frames(30);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, x);
    anim->SetEnabled(true);
    // 15 frames before the pause and 15 after it make half a second, so x is 1. Had the 30
    // disabled frames counted, the clip would have reached its end at x = 2.
    Frames(15);
    EXPECT_NEAR(go->transform()->localPosition().x, 1, 1e-3f);
    // Update(0) on a disabled animator freezes a chosen pose.
    anim->SetEnabled(false);
    anim->Play("Move", 0, 1);
    anim->Update(0);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2);
}

TEST_F(AnimatorTest, EventsFireOncePerPassIncludingWhenAFrameJumpsOverThem) {
    anim->SetController(Controller(kEventController));
    anim->Play("Beat", 0, 0);
    // The first step takes in its own starting point; otherwise an event at time 0 could not fire
    // in the first pass.
    Frames(1);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Ping"}))
        << "an event at the start fires on the first step";
    // Sixty frames in all reach time 1, which is the end of one pass and the start of the next.
    // Both events there fire, the end's first, so the list closes with "Say:end" and then the
    // "Ping" of time 0.
    Frames(59);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Ping", "Say:a", "Ping", "Say:end", "Ping"}));
    log->seen.clear();
    // The step runs from 1 to 3. The events at 1 have been sent already and are not repeated,
    // those at 3 are included, which gives two rounds of four: 1.25, 1.5, then the end and the
    // start together at 2, and the same again up to 3.
    anim->Update(2.0f);  // two whole passes in one step
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Say:a", "Ping", "Say:end", "Ping", "Say:a",
                                                   "Ping", "Say:end", "Ping"}));
    log->seen.clear();
    anim->Update(0);
    EXPECT_TRUE(log->seen.empty()) << "a zero step calls no events";

    anim->Play("Once", 0, 0);
    // Five seconds jump over both events of a one-second clip, and they still arrive in time
    // order. The second step begins past the end and has nothing left to send.
    anim->Update(5.0f);
    anim->Update(5.0f);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Ping", "Say:end"}))
        << "a single pass fires once";
}

TEST_F(AnimatorTest, EventsThatReplayStopOrDestroyEndTheirStep) {
    anim->SetController(Controller(kEventController));
    anim->Play("Jumper", 0, 0);
    // The step covers 0 to 0.5, so the Ping at 0.4 lies inside it. It is dropped because Jump at
    // 0.2 has left the state, and the unused part of the step does not fire Other's event either.
    anim->Update(0.5f);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Other"));

    log->seen.clear();
    anim->Play("Stopper", 0, 0);
    // The stop comes at 0.2 s, frame 12 of 30. The Ping due at 0.4 s must not come in the frames
    // after it.
    Frames(30);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Stop"}));
    EXPECT_FALSE(anim->enabled());

    log->seen.clear();
    // Stop left the animator disabled.
    anim->SetEnabled(true);
    anim->Play("Vanisher", 0, 0);
    // The reference turns false once its animator is gone, which a plain pointer could not show.
    ObjectRef<Animator> ref(anim);
    // Counted in the static from here on, because the log may go with its object and can no longer
    // be asked.
    EventLog::pings = 0;
    anim->Update(0.5f);  // destroyed by its own event: the rest of the step is skipped
    EXPECT_EQ(EventLog::pings, 0);
    // Destroy takes effect by the end of the next frame, so the reference is tested only after
    // one.
    Frames(1);
    EXPECT_FALSE(ref);
}

// Poses the parts of a state that are not transforms: which sprite is shown, whether a child is
// active, and its colour. Two times are set, one on either side of the change.
TEST_F(AnimatorTest, ColoursSpritesAndActiveFlagsOfChildren) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    GameObject* spark = GameObject::Create("Spark", go);
    auto* sparkSr = spark->AddComponent<SpriteRenderer>();
    anim->SetController(AnimatorController::LoadResource("Anim/Glow"));
    auto card = Sprite::LoadResource("Img/UI/ui#card");
    auto glow = Sprite::LoadResource("Img/UI/ui#card_glow");
    ASSERT_TRUE(card && glow);
    anim->Play("Glow", 0, 0.25f);
    anim->Update(0);
    EXPECT_EQ(sr->sprite(), card);
    EXPECT_FALSE(spark->activeSelf());
    anim->Play("Glow", 0, 0.75f);
    anim->Update(0);
    EXPECT_EQ(sr->sprite(), glow);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_NEAR(sparkSr->color().a, 0.5f, 1e-3f);  // 0.6 s of 0.8: halfway from 0.4 s
    // Colour channels are bytes in the data and fractions here: 0xF2 is 242, and 242 / 255 is
    // about 0.949.
    EXPECT_NEAR(sparkSr->color().g, 0xF2 / 255.0f, 1e-3f);
    // Fade keys only the alpha; the colour stays.
    GameObject* fading = GameObject::Create("Fading");
    auto* fsr = fading->AddComponent<SpriteRenderer>();
    // Starts from a colour other than white, so that a fade which wrote the whole colour would
    // show up.
    fsr->SetColor({1, 0, 0, 1});
    auto* fanim = fading->AddComponent<Animator>();
    fanim->SetController(AnimatorController::LoadResource("Anim/Item"));
    fanim->Play("Fade", 0, 0.5f);
    fanim->Update(0);
    EXPECT_EQ(fsr->color(), Color(1, 0, 0, 0.5f));
}

// Evaluates the curves directly, without an animator. The expected values follow the cubic Hermite
// form: the keys' values blended by 3t² - 2t³, plus a share from each tangent.
TEST_F(AnimatorTest, CurvesUseTheirTangents) {
    auto clip = AnimationClip::FromJson(Json::parse(R"({"curves": [
        {"property": "rotation", "interpolation": "curve",
         "keys": [{"t": 0, "v": 0, "out": 0}, {"t": 1, "v": 10, "in": 0}]},
        {"property": "rotation", "interpolation": "curve",
         "keys": [{"t": 0, "v": 0, "out": 40}, {"t": 1, "v": 10, "in": 0}]},
        {"property": "rotation", "interpolation": "curve",
         "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}, {"t": 2, "v": 20}]}]})"),
                                        "test", "c");
    // A rotation has one component, so a single float is room enough for the result.
    float v = 0;
    const auto& c = clip->curves();
    c[0].Evaluate(0.5f, &v);
    EXPECT_NEAR(v, 5, 1e-5f) << "flat ends: symmetric";
    // With both slopes at zero only the blend is left: 10 * (0.1875 - 0.03125) = 1.5625, well
    // below the 2.5 of a straight line.
    c[0].Evaluate(0.25f, &v);
    EXPECT_NEAR(v, 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-4f) << "smoothstep shape";
    // At the middle the outgoing slope weighs t³ - 2t² + t = 1/8, so 40 adds 5 to the 5 of the
    // flat curve.
    c[1].Evaluate(0.5f, &v);
    EXPECT_NEAR(v, 5 + 40.0f / 8, 1e-4f) << "a steep start pushes the middle up";
    // Automatic tangents: the neighbours' slope inside (10 per second here), flat at the ends.
    c[2].Evaluate(1, &v);
    EXPECT_NEAR(v, 10, 1e-5f);
    // Flat at 0 and slope 10 at 1: the incoming slope weighs -1/8 at the middle, which gives 5 -
    // 1.25 = 3.75. The next segment mirrors it with 15 + 1.25 = 16.25.
    c[2].Evaluate(0.5f, &v);
    EXPECT_NEAR(v, 5 - 10.0f / 8, 1e-4f);
    c[2].Evaluate(1.5f, &v);
    EXPECT_NEAR(v, 15 + 10.0f / 8, 1e-4f);
    // The clip names no length, so it lasts until the latest key of its curves, the one at 2.
    EXPECT_FLOAT_EQ(clip->length(), 2);
}

TEST_F(AnimatorTest, BrokenClipsAndControllersSayWhatIsWrong) {
    // The message is a fragment to look for, not the whole text, so wording around it may change.
    struct Row {
        const char* doc;
        const char* message;
    };
    // The documents break one rule or another of the format: keys at 1 and then 0.5 run backwards,
    // an event at 2 lies outside a clip of length 1, and function F is given both an int and a
    // string.
    const Row clips[] = {
        {R"({"curves": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]})",
         "unknown property 'size'"},
        {R"({"curves": [{"property": "localScale", "keys": [{"t": 0, "v": [1, 1]}]}]})",
         "keys[0]: expected an array of 3 numbers"},
        {R"({"curves": [{"property": "alpha", "keys": [{"t": 1, "v": 1}, {"t": 0.5, "v": 0}]}]})",
         "not in time order"},
        {R"({"curves": [{"property": "alpha", "keys": []}]})", "non-empty 'keys'"},
        {R"({"curves": [{"property": "sprite", "keys": [{"t": 0, "v": "Img/None"}]}]})",
         "no sprite 'Img/None'"},
        {R"({"curves": [{"property": "active", "keys": [{"t": 0, "v": 1}]}]})",
         "expected true or false"},
        {R"({"curves": [{"property": "color", "keys": [{"t": 0, "v": "#12"}]}]})", "#RRGGBB"},
        {R"({"length": 1, "events": [{"time": 2, "function": "Ping"}]})",
         "after the clip's length"},
        {R"({"events": [{"time": 0.5}]})", "missing 'function'"},
        {R"({"events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]})",
         "one argument at most"},
    };
    for (const Row& r : clips) {
        try {
            AnimationClip::FromJson(Json::parse(r.doc), "Anim/Broken.anim.json", "Broken");
            // Reached only when the broken document was accepted; without it a missing check would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << r.doc;
        } catch (const AnimDataError& e) {
            // An error has to name the file as well as the fault, since whoever edits the data
            // sees only this text.
            EXPECT_NE(std::string(e.what()).find("Anim/Broken.anim.json"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
    // The last row has its fault in a clip written inside the controller. Its error must lead
    // there, so the clip's message follows the place, states[0].clip.
    const Row controllers[] = {
        {R"({"layers": []})", "non-empty"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "appears twice"},
        {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "no state 'B'"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Missing"}]}]})",
         "no clip 'Anim/Missing'"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"curves": 3}}]}]})",
         "states[0].clip: curves"},
    };
    for (const Row& r : controllers) {
        try {
            AnimatorController::FromJson(Json::parse(r.doc), "Anim/Broken.controller.json");
            ADD_FAILURE() << "accepted: " << r.doc;
        } catch (const AnimDataError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, TheDemoClipsLoadAndSceneDataNamesControllersByPath) {
    // Loading alone is a check, as the data goes through the same strict reading as above.
    for (const char* c : {"Anim/Item", "Anim/Card", "Anim/Glow"})
        EXPECT_TRUE(AnimatorController::LoadResource(c)) << c;
    const Json doc = Json::parse(R"({"name": "Card", "components": [
        {"type": "Animator", "controller": "Anim/Card", "speed": 1.5}]})");
    GameObject* card = SceneData::Build(doc, "Scenes/Test.scene.json", nullptr);
    auto* a = card->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->speed(), 1.5f);
    // Neither Play nor a frame has run yet: building the object is enough to enter the default
    // state.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("NumStageItem")) << "the default state";
    EXPECT_EQ(a->CurrentClipName(0), "CardSlide");
    // The card's pose follows the time it is put at; its state speed is 0.
    a->Play("NumStageItem", -1, 0.5f);
    Frames(3);
    EXPECT_NEAR(card->transform()->localScale().x, 0.9f, 1e-5f);

    const Json bad = Json::parse(
        R"({"name": "Card", "components": [{"type": "Animator", "controller": "Anim/Nothing"}]})");
    try {
        // The controller's failure has to come out as a scene data error that names both the
        // missing controller and the scene asking for it.
        SceneData::Build(bad, "Scenes/Test.scene.json", nullptr);
        ADD_FAILURE();
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find("Anim/Nothing"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Scenes/Test.scene.json"), std::string::npos)
            << e.what();
    }
}

TEST_F(AnimatorTest, ManyRunningAnimatorsAllocateNothingPerFrame) {
    auto ctl = AnimatorController::LoadResource("Anim/Item");
    std::vector<Animator*> all;
    // One controller serves all hundred. Even numbers shake and odd ones bounce, fifty of each,
    // which the sum at the end relies on.
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("A");
        g->AddComponent<SpriteRenderer>();
        g->AddComponent<EventLog>();
        auto* a = g->AddComponent<Animator>();
        a->SetController(ctl);
        a->Play(i % 2 ? "Bounce" : "Shake");
        all.push_back(a);
    }
    // Runs a few frames first, so that whatever is allocated once at the start is done before the
    // count.
    Frames(3);
    // Puts every animator back to time 0 in the state it already plays, so that the times of the
    // coming events are known.
    for (auto* a : all)
        a->Play(a->GetCurrentAnimatorStateInfo(0).IsName("Bounce") ? "Bounce" : "Shake", 0, 0);
    Frames(1);
    all[0]->gameObject()->SendMessage(
        "onTQAnimateComplete");  // the message lookup's first long name
    // Takes back the message sent by hand above, which would otherwise add one to the sum.
    all[0]->gameObject()->GetComponent<EventLog>()->passes = 0;
    // Has to stand after all the warming up, as it counts from here.
    TolqTest::AllocationCounter c;
    Frames(40);  // past the shake's events (0.2 s, 0.4 s) and the bounce's end of pass (0.6 s)
    EXPECT_EQ(c.Count(), 0u);
    int passes = 0;
    for (auto* a : all) passes += a->gameObject()->GetComponent<EventLog>()->passes;
    // Since the restart 41 frames have run, about 0.68 s. Each of the 50 shakes has sent its two
    // events and each of the 50 bounces its one, 150 in all. This shows that the frames without
    // allocations did deliver messages.
    EXPECT_EQ(passes, 50 * 2 + 50);
}

}  // namespace
