// The item actions of the level machines: taps that pick items up or raise events, drops of bag
// items, removing objects and items, distances.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/FsmVariables.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/EventData.h"
#include "framework/input/TQEventTriggerListener.h"
#include "game/data/ConfigRecords.h"
#include "game/level/EXEvent.h"
#include "game/level/bag/BagItem.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

// Runs single actions inside a real state machine: a test builds the machine from JSON with
// Machine, runs a frame so that the start state enters the action, then taps or drops by calling
// the object's component directly. Results are read from the active state's name, the callbacks
// left on the component and the recorded bus events.
class ItemActionsTest : public TolqTest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Record(EXEvent::PickUpItem);
        Record(EXEvent::DeleteItem);
    }
    // A machine on a new object: "Run" holds the action; "Leave" goes to "Away"; the events the
    // actions send ("Got", "Hit") go to states of the same name.
    StateMachine* Machine(const std::string& action, const std::string& name = "Chest") {
        // The action text is pasted into the "actions" array as it stands, so it has to be valid
        // JSON by itself. "Got" and "Hit" exist as states so that a sent event shows up in
        // ActiveStateName.
        return Make(
            R"({"variables": {"item": {"type": "int"}, "a": {"type": "vector3", "value": [0, 0, 5]},
                                      "b": {"type": "vector3", "value": [3, 4, -2]}, "d": {"type": "float"},
                                      "other": {"type": "gameObject"}},
                        "startState": "Run", "states": [
                        {"name": "Run", "actions": [)" +
                action + R"(], "transitions": {"Leave": "Away", "Got": "Got", "Hit": "Hit"}},
                        {"name": "Away"}, {"name": "Got", "transitions": {"Leave": "Away"}},
                        {"name": "Hit"}]})",
            name);
    }
    // The object must already carry a listener, which the tap actions add when their state starts;
    // the result of GetComponent is used unchecked.
    void Click(GameObject* go) {
        PointerEventData e(nullptr);
        go->GetComponent<TQEventTriggerListener>()->OnPointerClick(e);
    }
    // A drop of an item that names its target, as the drag framework hands it over.
    std::shared_ptr<DragDataInfo> Drop(EXItemDropComponent* target, int id) {
        auto vo = std::make_shared<BagItemVo>();
        vo->ID = id;
        // The judge goes by the target object's name, so naming the target here lets the drop
        // through to OnDrop.
        vo->UseTarget = {target->gameObject()->name()};
        auto payload = std::make_shared<EXItemDragDataObject>();
        payload->Vo = vo;
        auto info = std::make_shared<DragDataInfo>();
        info->Data = Variant(payload);
        if (target->DropJudge(info)) target->OnDrop(info);
        return info;
    }
    static bool IsDelete(const std::shared_ptr<DragDataInfo>& info) {
        return EXItemDragDataObject::Of(*info)->IsDelete;
    }
};

// "Run" has a transition for "Got", so staying in "Run" shows that PickUpEvent is not sent when
// the item is picked up at once.
TEST_F(ItemActionsTest, PickUpAtOnceTakesNoTaps) {
    StateMachine* sm = Machine(R"({"type": "EXPickUpItem", "ItemID": 7, "IsExecute": true,
                                   "PickUpEvent": "Got"})");
    Frames(1);
    EXPECT_EQ(Published(), "PickUpItem[7]");
    EXPECT_EQ(sm->gameObject()->GetComponent<TQEventTriggerListener>(), nullptr);
    EXPECT_EQ(sm->ActiveStateName(), "Run");
}

TEST_F(ItemActionsTest, TapActionsListenOnlyWhileTheirStateIsActive) {
    struct Case {
        const char* action;
        const char* afterTap;
        const char* published;
    };
    for (const Case& c : {
             Case{R"({"type": "EXPickUpItem", "ItemID": 3, "PickUpEvent": "Got"})", "Got",
                  "PickUpItem[3]"},
             Case{R"({"type": "EXClickEvent", "EventTarget": "self", "Event": "Hit"})", "Hit", ""},
         }) {
        published.clear();
        StateMachine* sm = Machine(c.action);
        Frames(1);
        auto* listener = sm->gameObject()->GetComponent<TQEventTriggerListener>();
        ASSERT_NE(listener, nullptr) << c.action;
        EXPECT_TRUE(listener->RaycasetValid);
        // One callback while the state is active, none after the tap. The listener component
        // itself stays on the object, which is why the pointer can still be read after the state
        // change.
        EXPECT_EQ(listener->OnClick.Count(), 1u);
        EXPECT_EQ(Published(), "");
        Click(sm->gameObject());
        EXPECT_EQ(Published(), c.published) << c.action;
        EXPECT_EQ(sm->ActiveStateName(), c.afterTap);
        // Left: the object lets taps through and holds no callback of the action.
        EXPECT_FALSE(listener->RaycasetValid) << c.action;
        EXPECT_EQ(listener->OnClick.Count(), 0u);
    }
}

TEST_F(ItemActionsTest, ClickEventReachesAnotherObjectsMachine) {
    // A long wait keeps the door in "Run" until the knob's event moves it. Both machines know
    // "Hit", so the knob staying in "Run" shows that the event went to the other object alone.
    StateMachine* door = Machine(R"({"type": "Wait", "time": 100})", "Door");
    StateMachine* knob = Machine(R"({"type": "EXClickEvent",
        "EventTarget": {"object": {"var": "other"}, "machine": ""}, "Event": "Hit"})",
                                 "Knob");
    knob->FindVariable("other")->SetGameObjectValue(door->gameObject());
    Frames(1);
    Click(knob->gameObject());
    EXPECT_EQ(door->ActiveStateName(), "Hit");
    EXPECT_EQ(knob->ActiveStateName(), "Run");
}

TEST_F(ItemActionsTest, DropsWriteTheItemMarkItUsedAndRaiseTheEvent) {
    struct Case {
        const char* params;
        bool sent, isDelete;
        int lockItem;  // the Lock machine's "item" after the drop
        const char* warning;
    };
    // Without "isDeleteItem" a successful drop marks the item used. An unknown variable just
    // warns: the event is still sent and the item is used up. An unknown machine stops the drop
    // before both, so the state stays "Run" and IsDelete stays false.
    for (const Case& c : {
             Case{R"("isDeleteItem": true)", true, true, 0, nullptr},
             Case{R"("isDeleteItem": false)", true, false, 0, nullptr},
             Case{R"("fsmName": "Lock", "variableName": "item")", true, true, 42, nullptr},
             Case{R"("fsmName": "Lock", "variableName": "nope")", true, true, 0,
                  "Could not find variable: nope"},
             Case{R"("fsmName": "Nope", "variableName": "item")", false, false, 0,
                  "Could not find FSM: Nope"},
         }) {
        // Warnings of an earlier case would break the check that a good case logs no "Could not
        // find".
        logs_.clear();
        StateMachine* lock = Machine(R"({"type": "Wait", "time": 100})", "Target");
        lock->SetFsmName("Lock");
        StateMachine* sm = Machine(std::string(R"({"type": "EXItemDrop", "target": {"var": "other"},
            "Event": "Got", )") + c.params +
                                   "}");
        sm->FindVariable("other")->SetGameObjectValue(lock->gameObject());
        Frames(1);
        auto* drop = lock->gameObject()->GetComponent<EXItemDropComponent>();
        ASSERT_NE(drop, nullptr) << c.params;
        EXPECT_TRUE(drop->RaycasetValid);
        std::shared_ptr<DragDataInfo> info = Drop(drop, 42);
        EXPECT_EQ(sm->ActiveStateName(), c.sent ? "Got" : "Run") << c.params;
        EXPECT_EQ(IsDelete(info), c.isDelete) << c.params;
        // "item" has no start value in the JSON and reads 0 until the drop writes the item's ID,
        // 42.
        EXPECT_EQ(lock->FindVariable("item")->Ref<std::int32_t>(), c.lockItem) << c.params;
        if (c.warning) {
            EXPECT_TRUE(Logged(c.warning)) << c.params;
        } else {
            EXPECT_FALSE(Logged("Could not find")) << c.params;
        }
        if (!c.sent) {
            // Still in its state: every drop looks again and warns again.
            const std::size_t before = logs_.size();
            Drop(drop, 42);
            EXPECT_GT(logs_.size(), before);
        }
        // "Leave" leads to "Away" from both "Got" and "Run", so the cleanup is checked after a
        // sent event as well as after a failed one.
        sm->SendEvent("Leave");
        EXPECT_FALSE(drop->RaycasetValid) << c.params;
        EXPECT_EQ(drop->OnDropHandle.Count(), 0u);
        GameObject::Destroy(sm->gameObject());
        GameObject::Destroy(lock->gameObject());
        Frames(1);
    }
}

// "other" is given no object here. The action must not fall back to the machine's own object, so
// no drop component may appear on it.
TEST_F(ItemActionsTest, DropOnAMissingTargetSetsNothingUp) {
    StateMachine* sm =
        Machine(R"({"type": "EXItemDrop", "target": {"var": "other"}, "Event": "Got"})");
    Frames(1);
    EXPECT_EQ(sm->ActiveStateName(), "Run");
    EXPECT_EQ(sm->gameObject()->GetComponent<EXItemDropComponent>(), nullptr);
}

TEST_F(ItemActionsTest, DeleteDestroyAndDistance) {
    Machine(R"({"type": "EXDeleteBagItem", "itemID": 5, "deleteAll": true})");
    Frames(1);
    EXPECT_EQ(Published(), "DeleteItem[5,true]");

    StateMachine* late = Machine(R"({"type": "EXDestroySelf", "delay": 0.5})", "Late");
    ObjectRef<GameObject> lateGo = late->gameObject();
    StateMachine* now = Machine(R"({"type": "EXDestroySelf"})", "Now");
    ObjectRef<GameObject> nowGo = now->gameObject();
    Frames(2);
    EXPECT_EQ(nowGo.Get(), nullptr);
    ASSERT_NE(lateGo.Get(), nullptr);
    Frames(20);  // about 0.37 s
    EXPECT_NE(lateGo.Get(), nullptr);
    // If 22 frames take about 0.37 s, a frame is about 1/60 s. These 12 bring the total to 34
    // frames, about 0.57 s, which is past the delay of 0.5 s.
    Frames(12);
    EXPECT_EQ(lateGo.Get(), nullptr);

    // Depth is ignored: a is (0, 0, 5) and b is (3, 4, -2), so x and y give sqrt(9 + 16) = 5,
    // while counting z would give sqrt(74), about 8.6.
    StateMachine* dist = Machine(
        R"({"type": "EXVector2Distance", "oneVariable": {"var": "a"}, "towVariable": {"var": "b"},
         "storeDistance": {"var": "d"}})");
    Frames(1);
    EXPECT_FLOAT_EQ(dist->FindVariable("d")->Ref<float>(), 5.0f);
}

}  // namespace
