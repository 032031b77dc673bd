/*
 * Lets a level's state machine act on the bag and on objects in the scene. Entering a state either
 * does the work at once, such as publishing a bag event or measuring a distance, or subscribes the
 * action to a tap listener or a drop component. The subscribing actions also finish at once, so
 * their handlers run after Finish(), until OnExit takes them off again. A drop hands over a
 * payload that the dragged picture shares: EXItemDrop writes IsDelete into it, and the picture
 * later reports that flag to the bag.
 */
#include "game/level/actions/item/EXItemActions.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"
#include "framework/core/TQEventManager.h"
#include "framework/input/TQEventTriggerListener.h"
#include "game/level/EXEvent.h"
#include "game/level/bag/BagItem.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
// Without an event manager the event is silently dropped.
void Publish(const char* tag, std::initializer_list<Variant> args) {
    if (auto* events = TQEventManager::SP()) events->ExecuteEvent(tag, args);
}
}  // namespace

// The listener found on the first entry is kept and used again on later entries; with no own
// object nothing is subscribed.
void EXListenerAction::listen() {
    TQEventTriggerListener* listener = m_EventListener.Get();
    // The ref can still resolve while its listener is being destroyed, so that case is checked
    // apart and a listener is fetched anew.
    if (!listener || listener->IsDestroying()) {
        GameObject* own = FsmAction::gameObject();
        if (!own) return;
        listener = TQEventTriggerListener::Get(own);
        m_EventListener = listener;
    }
    listener->RaycasetValid = true;
    listener->OnClick.Add(VoidDelegate1::Bind<&EXListenerAction::click>(this));
}

// The handler is bound exactly as in listen(), which is how Remove finds it. An action that has
// never listened holds no listener and returns early. The ref is kept for the next entry.
void EXListenerAction::OnExit() {
    TQEventTriggerListener* listener = m_EventListener.Get();
    if (!listener) return;
    listener->RaycasetValid = false;
    listener->OnClick.Remove(VoidDelegate1::Bind<&EXListenerAction::click>(this));
}

void EXPickUpItem::OnEnter() {
    if (IsExecute.Value())
        Publish(EXEvent::PickUpItem, {Variant(ItemID.Value())});
    else
        listen();
    // Finishing does not end the listening: the handler stays subscribed until OnExit.
    Finish();
}

void EXPickUpItem::onPointerClick(GameObject*, PointerEventData&) {
    // Published first, so the pick-up is out before PickUpEvent can move the machine to another
    // state.
    Publish(EXEvent::PickUpItem, {Variant(ItemID.Value())});
    if (!PickUpEvent.empty()) SendEvent(PickUpEvent);
}

void EXClickEvent::OnEnter() {
    listen();
    Finish();
}

void EXClickEvent::onPointerClick(GameObject*, PointerEventData&) {
    if (!Event.empty()) SendEvent(EventTarget, Event);
}

// The target is resolved on each entry, so it may differ from one entry to the next. An object
// without a drop component gets one here and needs no setup in the scene.
void EXItemDrop::OnEnter() {
    go = target.Resolve(Machine());
    if (GameObject* g = go.Get()) {
        auto* drop = g->GetComponent<EXItemDropComponent>();
        if (!drop) drop = g->AddComponent<EXItemDropComponent>();
        m_ItemDropComponent = drop;
        drop->RaycasetValid = true;
        drop->OnDropHandle.Add(DropHandle::Bind<&EXItemDrop::onPointerClick>(this));
    }
    Finish();
}

// Works on the component saved on entry instead of resolving the target again, which could by now
// give another object.
void EXItemDrop::OnExit() {
    EXItemDropComponent* drop = m_ItemDropComponent.Get();
    if (!drop) return;
    drop->RaycasetValid = false;
    drop->OnDropHandle.Remove(DropHandle::Bind<&EXItemDrop::onPointerClick>(this));
    // Forgotten, so that a later entry whose target resolves to nothing does not make the next
    // OnExit touch this old component.
    m_ItemDropComponent.Reset();
}

// Handles a drop, not a click. The item's ID is written before Event is sent, so a transition
// started by Event already finds it in the variable.
void EXItemDrop::onPointerClick(const std::shared_ptr<DragDataInfo>& info) {
    const std::shared_ptr<EXItemDragDataObject> payload =
        info ? EXItemDragDataObject::Of(*info) : nullptr;
    if (!payload) return;
    if (!fsmName.IsNone() && !fsmName.Value().empty()) {
        const std::string& name = fsmName.Value();
        // The machine is looked up again only when the target or the name has changed, or the
        // machine found before is gone.
        if (go.Get() != goLastFrame.Get() || name != fsmNameLastFrame || !fsm.Get()) {
            fsm = StateMachine::Find(go.Get(), name);
            goLastFrame = go;
            fsmNameLastFrame = name;
        }
        StateMachine* machine = fsm.Get();
        // A missing machine ends the drop here, with IsDelete unchanged and Event not sent; a
        // missing variable is only logged and the drop goes on.
        if (!machine) {
            Log::Warning("Could not find FSM: " + name);
            return;
        }
        if (FsmVariable* v = machine->FindVariable(variableName.Value(), FsmVarType::Int))
            v->Set<std::int32_t>(payload->Vo ? payload->Vo->ID : 0);
        else
            Log::Warning("Could not find variable: " + variableName.Value());
    }
    // EXItemDragEntry::OnDrop reads this flag and passes it on in "BagItemDrop", where BagPanel
    // takes one item from the slot.
    payload->IsDelete = isDeleteItem.Value();
    if (!Event.empty()) SendEvent(Event);
}

// The order of the arguments matters: BagPanel reads the item ID as argument 0 and the flag as
// argument 1.
void EXDeleteBagItem::OnEnter() {
    Publish(EXEvent::DeleteItem, {Variant(itemID.Value()), Variant(deleteAll.Value())});
    Finish();
}

void EXDestroySelf::Reset() {
    target = FsmOwnerDefault();
    delay = 0.0f;
}

void EXDestroySelf::OnEnter() {
    // A negative delay counts as 0.
    if (GameObject* g = target.Resolve(Machine()))
        GameObject::Destroy(g, delay.Value() > 0 ? delay.Value() : 0.0f);
    Finish();
}

void EXVector2Distance::Reset() {
    oneVariable = FsmVector3();
    towVariable = FsmVector3();
    storeDistance = FsmFloat();
    everyFrame = false;
}

// (1, 2, 5) and (4, 6, 9) give hypot(-3, -4) = 5; the z values play no part.
void EXVector2Distance::compute() {
    const Vector3& a = oneVariable.Value();
    const Vector3& b = towVariable.Value();
    storeDistance.SetValue(std::hypot(a.x - b.x, a.y - b.y));
}

void EXVector2Distance::OnEnter() {
    compute();
    // With everyFrame the action stays unfinished, so that OnUpdate goes on refreshing
    // storeDistance.
    if (!everyFrame) Finish();
}

void EXVector2Distance::OnUpdate() {
    compute();
}

TOLQ_FSM_ACTION(Game::EXPickUpItem, "EXPickUpItem") {
    a.Param("ItemID", &EXPickUpItem::ItemID);
    a.Param("IsExecute", &EXPickUpItem::IsExecute);
    a.Param("PickUpEvent", &EXPickUpItem::PickUpEvent);
}
TOLQ_FSM_ACTION(Game::EXClickEvent, "EXClickEvent") {
    a.Param("EventTarget", &EXClickEvent::EventTarget);
    a.Param("Event", &EXClickEvent::Event);
}
TOLQ_FSM_ACTION(Game::EXItemDrop, "EXItemDrop") {
    a.Param("target", &EXItemDrop::target);
    a.Param("fsmName", &EXItemDrop::fsmName);
    a.Param("variableName", &EXItemDrop::variableName);
    a.Param("isDeleteItem", &EXItemDrop::isDeleteItem);
    a.Param("Event", &EXItemDrop::Event);
}
TOLQ_FSM_ACTION(Game::EXDeleteBagItem, "EXDeleteBagItem") {
    a.Param("itemID", &EXDeleteBagItem::itemID);
    a.Param("deleteAll", &EXDeleteBagItem::deleteAll);
}
TOLQ_FSM_ACTION(Game::EXDestroySelf, "EXDestroySelf") {
    a.Param("target", &EXDestroySelf::target);
    a.Param("delay", &EXDestroySelf::delay);
}
// Parameters are registered under the members' own spelling, towVariable included; the string and
// the member are separate, so renaming one does not rename the other.
TOLQ_FSM_ACTION(Game::EXVector2Distance, "EXVector2Distance") {
    a.Param("oneVariable", &EXVector2Distance::oneVariable);
    a.Param("towVariable", &EXVector2Distance::towVariable);
    a.Param("storeDistance", &EXVector2Distance::storeDistance);
    a.Param("everyFrame", &EXVector2Distance::everyFrame);
}

}  // namespace Game
