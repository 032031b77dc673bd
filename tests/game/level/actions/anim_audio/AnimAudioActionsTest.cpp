// The animation and sound actions of the level state machines.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/FsmCodec.h"
#include "engine/fsm/FsmDefinition.h"
#include "engine/fsm/FsmVariables.h"
#include "engine/fsm/StateMachine.h"
#include "framework/audio/AudioFixture.h"
#include "game/audio/EXAudioCtrl.h"
#include "game/data/EXConfig.h"

using namespace Tolq;
using namespace Tolq::Engine;
using Game::EXAudioCtrl;

namespace {

// One second: x from 0 to 2. "Spin" loops.
const char* kController = R"({"layers": [{"states": [
  {"name": "Idle"},
  {"name": "Slide", "clip": {"length": 1, "curves": [
     {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 0, 0]}]}]}},
  {"name": "Spin", "loop": true, "clip": {"length": 1, "curves": [
     {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]}}
]}]})";

// Base of the animation and sound tests: puts one action into a small machine, runs frames and
// looks at the machine's state, the object's pose or the sounds playing. The machines' global
// variables are reloaded before and after each test because they outlive it.
class ActionsTest : public TolqTest::AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        FsmGlobals::Reload();
        // Gives the audio code the root folder "Audio/", which fits the resource paths used by the
        // clip tests further down.
        Game::EXConfig::SetInstance(
            Game::EXConfig::FromJsonText(R"({"m_AudioRootPath": "Audio/"})", "test"));
    }
    void TearDown() override {
        AudioManagerTest::TearDown();
        FsmGlobals::Reload();
    }
    // A machine on a new object: state "Run" holds the action, FINISHED goes to "Done" (with
    // onFinish), the event "Leave" to "Away".
    StateMachine* Machine(const std::string& action, const std::string& name = "Door",
                          bool onFinish = true) {
        GameObject* go = GameObject::Create(name);
        auto* sm = go->AddComponent<StateMachine>();
        // The definition is put together from text, with the action's JSON placed in "Run".
        // Without onFinish the FINISHED transition is left out, so the machine stays in "Run" even
        // after the action finishes, and a test can decide when the state is left. "Hit" is both
        // an event and a state, which the event tests use to see whether an event got through.
        sm->SetDefinition(FsmDefinition::Parse(
            R"({"variables": {"other": {"type": "object"}, "wheel": {"type": "gameObject"}},
              "startState": "Run", "states": [
              {"name": "Run", "actions": [)" +
                action + R"(],
               "transitions": {)" +
                std::string(onFinish ? R"("FINISHED": "Done", )" : "") +
                R"("Leave": "Away", "Hit": "Hit"}},
              {"name": "Done", "transitions": {"Leave": "Away"}}, {"name": "Away"}, {"name": "Hit"}]})",
            "test"));
        return sm;
    }
    // The controller is set before the component is switched off, so a disabled player is
    // otherwise ready to play.
    Animator* AnimatorOn(GameObject* go, bool enabled = true) {
        auto* a = go->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController), "test"));
        a->SetEnabled(enabled);
        return a;
    }
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        // Walks the manager's linked list and keeps the entries whose player is sounding now. A
        // listed sound that has no player or has stopped is left out, and the names come in list
        // order.
        for (const TQBaseAudio* s = audio->Lists(); s; s = s->Next)
            if (s->Player() && s->Player()->isPlaying()) names.push_back(s->Name());
        return names;
    }
    float X(GameObject* go) const { return go->transform()->localPosition().x; }
};

using Names = std::vector<std::string>;

// ---- animation ---------------------------------------------------------------------------------

TEST_F(ActionsTest, PlayEnablesADisabledPlayerAndFinishes) {
    StateMachine* sm = Machine(R"({"type": "EXAnimatorPlay", "stateName": "Slide"})");
    Animator* a = AnimatorOn(sm->gameObject(), false);
    // In this one frame the action switches the player on, starts the state and finishes.
    Frames(1);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Slide"));
    EXPECT_EQ(sm->ActiveStateName(), "Done");
    // Half a second more takes x halfway from 0 to 2. The machine is already in "Done", so the
    // animation goes on after the state that started it.
    Frames(30);
    EXPECT_NEAR(X(sm->gameObject()), 1, 0.05f);
}

TEST_F(ActionsTest, PlayEveryFrameRepeatsTheRequestAndNeverFinishes) {
    // With time 0 the state restarts each frame and gets one frame further, 2 * 1/60 = 0.033. With
    // null it runs for 30 frames, half a second, and reaches 1.
    struct Row {
        const char* time;
        float expectX;  // after 30 frames
    };
    // A set time restarts the state every frame; an unset one lets it run.
    for (Row r : {Row{"0", 2 * (1 / 60.0f)}, Row{"null", 1}}) {
        StateMachine* sm = Machine(std::string(R"({"type": "EXAnimatorPlay", "stateName": "Slide",
            "everyFrame": true, "normalizedTime": )") +
                                   r.time + "}");
        AnimatorOn(sm->gameObject());
        Frames(30);
        // The machine does have a FINISHED transition here, so staying in "Run" shows that the
        // action never finished.
        EXPECT_EQ(sm->ActiveStateName(), "Run") << r.time;
        EXPECT_NEAR(X(sm->gameObject()), r.expectX, 0.04f) << r.time;
    }
}

TEST_F(ActionsTest, PlayEveryFrameKeepsLookingForAMissingPlayer) {
    StateMachine* sm =
        Machine(R"({"type": "EXAnimatorPlay", "stateName": "Slide", "everyFrame": true})");
    Frames(5);
    EXPECT_EQ(sm->ActiveStateName(), "Run");
    // The player arrives late and disabled; the next frame's request finds it, switches it on and
    // plays.
    Animator* a = AnimatorOn(sm->gameObject(), false);
    Frames(1);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Slide"));
    // Without everyFrame a missing player ends the action at once.
    StateMachine* once = Machine(R"({"type": "EXAnimatorPlay", "stateName": "Slide"})", "Other");
    Frames(1);
    EXPECT_EQ(once->ActiveStateName(), "Done");
}

TEST_F(ActionsTest, PlayWithoutATimeDoesNotRestartAPlayingStateOfTheChosenObject) {
    GameObject* wheel = GameObject::Create("Wheel");
    Animator* a = AnimatorOn(wheel);
    // Starts the wheel's loop before the machine asks for the same state.
    a->Play("Spin", 0, 0);
    StateMachine* sm =
        Machine(R"({"type": "EXAnimatorPlay", "stateName": "Spin", "target": {"var": "wheel"}})");
    // The variable is filled before the first frame, since the action looks up its target when the
    // state starts.
    sm->FindVariable("wheel")->SetGameObjectValue(wheel);
    Frames(30);  // the machine asks in the first of these frames: Spin was already playing
    EXPECT_EQ(sm->ActiveStateName(), "Done");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);
    // The request went to the target; the machine's own object was not given a player.
    EXPECT_EQ(sm->gameObject()->GetComponent<Animator>(), nullptr);
}

TEST_F(ActionsTest, StopFreezesOnTheGivenPoseAndStopStartOnTheFirst) {
    struct Row {
        const char* action;
        float x;
    };
    // The clip runs x from 0 to 2, so a normalized time of 0.5 freezes at 1 and a time of 1 at 2.
    // Without a time the pose is that of time 0, as it is for EXAnimatorStopStart.
    for (
        Row r :
        {Row{R"({"type": "EXAnimatorStop", "stateName": "Slide", "normalizedTime": 0.5})", 1},
         Row{R"({"type": "EXAnimatorStop", "stateName": "Slide"})", 0},
         Row{R"({"type": "EXAnimatorStop", "stateName": "Slide", "normalizedTime": 1, "layer": 0})",
             2},
         Row{R"({"type": "EXAnimatorStopStart", "stateName": "Slide"})", 0}}) {
        StateMachine* sm = Machine(r.action);
        Animator* a = AnimatorOn(sm->gameObject());
        // No pose of the clip has x = 7, so a result of 7 would mean the pose was not applied.
        sm->gameObject()->transform()->SetLocalPosition({7, 0, 0});
        Frames(1);
        EXPECT_EQ(sm->ActiveStateName(), "Done") << r.action;
        EXPECT_FALSE(a->enabled()) << r.action;
        EXPECT_FLOAT_EQ(X(sm->gameObject()), r.x) << r.action;
        // Half a second in which a running player would have moved the object.
        Frames(30);
        EXPECT_FLOAT_EQ(X(sm->gameObject()), r.x) << "stays frozen: " << r.action;
    }
    // No player: nothing, and the action still finishes.
    StateMachine* none = Machine(R"({"type": "EXAnimatorStop", "stateName": "Slide"})", "Bare");
    Frames(1);
    EXPECT_EQ(none->ActiveStateName(), "Done");
}

// Only EXAnimatorPlay leaves its layer unset by default; the freezes default to layer 0, so a
// state on another layer is reached only through that layer or an explicit null.
TEST_F(ActionsTest, FreezesDefaultToTheFirstLayer) {
    // "Lift" is on the second layer alone, so a search limited to layer 0 does not find it.
    const char* twoLayers = R"({"layers": [{"states": [{"name": "Idle"}]}, {"states": [
      {"name": "Rest"}, {"name": "Lift", "clip": {"length": 1, "curves": [
         {"property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 4, 0]}]}]}}
    ]}]})";
    struct Row {
        const char* action;
        float y;
    };
    // The object starts at y = 7. A result of 7 means the state was not found and no pose applied,
    // 2 is half of the clip's way to 4, and 0 is its first pose.
    for (Row r : {
             Row{R"({"type": "EXAnimatorStop", "stateName": "Lift", "normalizedTime": 0.5})", 7},
             Row{R"({"type": "EXAnimatorStop", "stateName": "Lift", "normalizedTime": 0.5,
                     "layer": null})",
                 2},
             Row{R"({"type": "EXAnimatorStop", "stateName": "Lift", "normalizedTime": 0.5,
                     "layer": 1})",
                 2},
             Row{R"({"type": "EXAnimatorStopStart", "stateName": "Lift"})", 7},
             Row{R"({"type": "EXAnimatorStopStart", "stateName": "Lift", "layer": null})", 0},
         }) {
        StateMachine* sm = Machine(r.action);
        auto* a = sm->gameObject()->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(nlohmann::json::parse(twoLayers), "test"));
        sm->gameObject()->transform()->SetLocalPosition({0, 7, 0});
        Frames(1);
        EXPECT_EQ(sm->ActiveStateName(), "Done") << r.action;
        // The player is switched off in all the rows, including those where the state was not
        // found.
        EXPECT_FALSE(a->enabled()) << r.action;
        EXPECT_FLOAT_EQ(sm->gameObject()->transform()->localPosition().y, r.y) << r.action;
    }
}

// "Hit" is the event listened for and also a transition of "Run". The other machine goes to "Away"
// either way; eatEvents decides whether this machine still sees the event and moves to "Hit".
TEST_F(ActionsTest, EventToStateSwitchesTheOtherMachineAndMayEatTheEvent) {
    for (bool eat : {true, false}) {
        StateMachine* other = Machine(R"({"type": "Log", "text": "x"})", "Lamp");
        StateMachine* sm = Machine(std::string(R"({"type": "EXAnimatorEventToState",
            "FsmComponent": {"var": "other"}, "StateName": "Away", "listenerEvent": "Hit",
            "eatEvents": )") + (eat ? "true" : "false") +
                                   "}");
        // The action receives the other machine through an object variable, which has to be set
        // before the first frame starts the action.
        sm->FindVariable("other")->SetObjectValue(Variant(static_cast<Object*>(other)));
        Frames(1);
        EXPECT_EQ(sm->ActiveStateName(), "Run") << "listens, never finishes";
        sm->SendEvent("Leave2");  // not the one it listens for
        // The other machine's own action has finished by now, so "Done" is where it rests until it
        // is switched.
        EXPECT_EQ(other->ActiveStateName(), "Done");
        sm->SendEvent("Hit");
        EXPECT_EQ(other->ActiveStateName(), "Away");
        EXPECT_EQ(sm->ActiveStateName(), eat ? "Run" : "Hit") << "eat=" << eat;
    }
}

// With no event to listen for, eatEvents has nothing to eat: "Hit" takes this machine to its own
// state and the other one stays in "Done".
TEST_F(ActionsTest, EventToStateWithoutAListenerEventLetsEverythingPass) {
    StateMachine* other = Machine(R"({"type": "Log", "text": "x"})", "Lamp");
    StateMachine* sm =
        Machine(R"({"type": "EXAnimatorEventToState", "FsmComponent": {"var": "other"},
        "StateName": "Away", "listenerEvent": null, "eatEvents": true})");
    sm->FindVariable("other")->SetObjectValue(Variant(static_cast<Object*>(other)));
    Frames(1);
    sm->SendEvent("Hit");
    EXPECT_EQ(sm->ActiveStateName(), "Hit");
    EXPECT_EQ(other->ActiveStateName(), "Done");
}

// ---- sound -------------------------------------------------------------------------------------

TEST_F(ActionsTest, AnIdLoopTiedToItsStateStopsWhenTheStateIsLeft) {
    // onFinish is false here so that the event "Leave", not the end of the action, takes the
    // machine out of "Run". Otherwise the moment the loop stops could not be told apart from the
    // action finishing.
    StateMachine* sm = Machine(R"({"type": "EXAudioIDPlay", "audioID": "tick", "isLoop": true,
        "stopOnExit": true})",
                               "Door", false);
    Frames(1);
    EXPECT_NE(sm->gameObject()->GetComponent<EXAudioCtrl>(), nullptr) << "a controller is added";
    EXPECT_EQ(Playing(), Names{"tick"});
    sm->SendEvent("Leave");
    EXPECT_EQ(Playing(), Names{});
    // Without stopOnExit the loop outlives the state.
    StateMachine* keep =
        Machine(R"({"type": "EXAudioIDPlay", "audioID": "whoosh", "isLoop": true})", "Fan", false);
    // The second loop starts after the first was stopped, so the list holds just this one's name.
    Frames(1);
    keep->SendEvent("Leave");
    EXPECT_EQ(Playing(), Names{"whoosh"});
}

TEST_F(ActionsTest, ADelayedTiedLoopStartsLaterOrNotAtAllWhenTheStateIsLeftFirst) {
    StateMachine* stay = Machine(R"({"type": "EXAudioIDPlay", "audioID": "tick", "isLoop": true,
        "stopOnExit": true, "delayTime": 0.5})",
                                 "Door", false);
    // At 60 frames a second 20 frames are 0.33 s, before the 0.5 s delay ends. With 15 more it is
    // 0.58 s, and the loop plays.
    Frames(20);
    EXPECT_EQ(Playing(), Names{});
    Frames(15);
    EXPECT_EQ(Playing(), Names{"tick"});
    stay->SendEvent("Leave");
    EXPECT_EQ(Playing(), Names{});

    StateMachine* leave = Machine(R"({"type": "EXAudioIDPlay", "audioID": "whoosh", "isLoop": true,
        "stopOnExit": true, "delayTime": 0.5})",
                                  "Fan", false);
    // The state is left after about 0.17 s, and the 60 frames that follow go well past the 0.5 s
    // at which the loop would have started.
    Frames(10);
    leave->SendEvent("Leave");
    Frames(60);
    EXPECT_EQ(Playing(), Names{}) << "a loop tied to a state that was left never starts";
    // A one-shot with a delay is the controller's, and plays after the state is gone.
    StateMachine* shot =
        Machine(R"({"type": "EXAudioIDPlay", "audioID": "ding", "delayTime": 0.2})", "Bell");
    Frames(2);
    shot->SendEvent("Leave");
    // Together with the two frames before, 17 frames are 0.28 s, past the delay of 0.2 s.
    Frames(15);
    EXPECT_EQ(Playing(), Names{"ding"});
}

// The wait is the controller's: switching the object off and on, or destroying it, before the
// delay ends means the sound never starts, also when a paused machine stays in its state.
TEST_F(ActionsTest, ADelayedPlayNeverStartsOnceItsObjectWasSwitchedOffOrDestroyed) {
    struct Row {
        const char* action;
        bool restartOnEnable;
        bool destroy;
    };
    const char* tied = R"({"type": "EXAudioIDPlay", "audioID": "tick", "isLoop": true,
        "stopOnExit": true, "delayTime": 0.5})";
    const char* shot = R"({"type": "EXAudioIDPlay", "audioID": "ding", "delayTime": 0.5})";
    // The rows combine a loop tied to its state and a one-shot with switching off and on or
    // destroying. The second row lets the machine start again on enable, which begins a new wait.
    for (Row r : {Row{tied, false, false}, Row{tied, true, false}, Row{shot, false, false},
                  Row{tied, false, true}, Row{shot, false, true}}) {
        StateMachine* sm = Machine(r.action, "Clock", false);
        sm->SetRestartOnEnable(r.restartOnEnable);
        // 10 frames are 0.17 s, so the wait of 0.5 s is still running when the object is switched
        // or destroyed.
        Frames(10);
        GameObject* go = sm->gameObject();
        if (r.destroy) {
            GameObject::Destroy(go);
        } else {
            go->SetActive(false);
            go->SetActive(true);
        }
        // 36 frames since the start are 0.6 s, so the first wait would be over. A wait begun again
        // on enable has run for 26 frames, 0.43 s, and may not have played yet.
        Frames(26);  // past the first delay, not past one started again on enable
        EXPECT_EQ(Playing(), Names{})
            << r.action << " restart=" << r.restartOnEnable << " destroy=" << r.destroy;
        // The restarted wait of the second row would end during the next row and play into its
        // check, so the object is removed first.
        if (!r.destroy) GameObject::Destroy(go);
        Frames(1);
    }
}

// The loop belongs to one object's controller and the stop comes from another object, so the stop
// works on the manager's sounds by id. An id that is not playing is simply passed over.
TEST_F(ActionsTest, IdStopStopsTheManagersLoopWhoeverStartedIt) {
    StateMachine* sm = Machine(R"({"type": "EXAudioIDPlay", "audioID": "tick", "isLoop": true})");
    Frames(1);
    EXPECT_EQ(Playing(), Names{"tick"});
    Machine(R"({"type": "EXAudioIDStop", "audioID": "tick"})", "Stopper");
    Machine(R"({"type": "EXAudioIDStop", "audioID": "nothing"})", "Stopper2");
    Frames(1);
    EXPECT_EQ(Playing(), Names{});
    // The controller still lists its loop: the same loop from it is ignored until it is switched
    // off once.
    auto* ctrl = sm->gameObject()->GetComponent<EXAudioCtrl>();
    // Stopping through the manager does not tell the controller, so its own list still has one
    // entry.
    EXPECT_EQ(ctrl->Sounds().size(), 1u);
    ctrl->PlayLoopSFX("tick");
    EXPECT_EQ(Playing(), Names{});
}

// A machine's JSON names a clip by type and path. The loader registered for "AudioClip" answers
// through known whether the type exists, and gives back a variant holding the clip.
TEST_F(ActionsTest, MachinesNameClipsAsResources) {
    bool known = false;
    auto ding = AudioClip::FromVariant(FsmResourceTypes::Load("AudioClip", "Audio/ding", &known));
    EXPECT_TRUE(known);
    // The comparison below needs a real clip; two empty results would be equal as well.
    ASSERT_TRUE(ding);
    EXPECT_EQ(ding, AudioClip::LoadResource("Audio/ding"));  // the cached clip
    // When the type is registered but the path leads to no clip, the result is an empty variant.
    EXPECT_TRUE(FsmResourceTypes::Load("AudioClip", "Audio/none", &known).IsEmpty());
}

// The clip actions follow the same rules as the id actions, but find the sound by its clip: first
// a loop tied to its state, then one that runs on and is stopped from another object.
TEST_F(ActionsTest, ClipActionsPlayAndStopByClip) {
    StateMachine* sm = Machine(
        R"({"type": "EXAudioPlay", "audioClip": {"resource": "Audio/tick", "type": "AudioClip"},
        "isLoop": true, "stopOnExit": true})",
        "Door", false);
    Frames(1);
    EXPECT_EQ(Playing(), Names{"tick"});
    sm->SendEvent("Leave");
    EXPECT_EQ(Playing(), Names{});

    Machine(
        R"({"type": "EXAudioPlay", "audioClip": {"resource": "Audio/whoosh", "type": "AudioClip"}, "isLoop": true})",
        "Fan");
    // This machine has already moved to "Done", and its loop goes on because stopOnExit is not
    // set.
    Frames(1);
    EXPECT_EQ(Playing(), Names{"whoosh"});
    StateMachine* stop = Machine(
        R"({"type": "EXAudioStop", "audioClip": {"resource": "Audio/whoosh", "type": "AudioClip"}})",
        "Off");
    Frames(1);
    EXPECT_EQ(Playing(), Names{});
    // The stop action finishes in the frame in which it runs.
    EXPECT_EQ(stop->ActiveStateName(), "Done");
    // An object value that is no clip plays and stops nothing.
    StateMachine* odd =
        Machine(R"({"type": "EXAudioPlay", "audioClip": {"var": "other"}, "isLoop": true})", "Odd");
    // The variable holds a game object where a clip is expected, so the action gets a value of the
    // wrong type rather than none. The stop below covers the other case, null.
    odd->FindVariable("other")->SetObjectValue(Variant(static_cast<Object*>(odd->gameObject())));
    Machine(R"({"type": "EXAudioStop", "audioClip": null})", "Odd2");
    Frames(1);
    EXPECT_EQ(Playing(), Names{});
    // The action ends normally even without a clip, so a machine with such a value is not stuck in
    // its state.
    EXPECT_EQ(odd->ActiveStateName(), "Done");
}

}  // namespace
