#pragma once
// Item actions of the level machines: taps that pick items up or raise events, drops of bag
// items, removing objects and items, distances. The tap and drop actions make their object
// react only while their state is active: entering switches its raycast flag on, leaving off.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/fsm/FsmAction.h"
#include "framework/input/DragDataInfo.h"

namespace Tolq {
class TQEventTriggerListener;
namespace Engine {
class GameObject;
class PointerEventData;
class StateMachine;
}  // namespace Engine
}  // namespace Tolq

namespace Game {

class EXItemDropComponent;

// Shared by the tap actions: the own object's pointer listener, on while the state is active.
class EXListenerAction : public Tolq::Engine::FsmAction {
public:
    void OnExit() override;

protected:
    void listen();
    virtual void onPointerClick(Tolq::Engine::GameObject* go,
                                Tolq::Engine::PointerEventData& e) = 0;

    Tolq::Engine::ObjectRef<Tolq::TQEventTriggerListener> m_EventListener;

private:
    void click(Tolq::Engine::GameObject* go, Tolq::Engine::PointerEventData& e) {
        onPointerClick(go, e);
    }
};

// IsExecute: "PickUpItem" [ItemID] at once. Otherwise a tap on the object publishes it and
// sends PickUpEvent to the own machine, for as long as the state is active.
class EXPickUpItem : public EXListenerAction {
public:
    Tolq::Engine::FsmInt ItemID;
    Tolq::Engine::FsmBool IsExecute;
    std::string PickUpEvent;
    void OnEnter() override;

protected:
    void onPointerClick(Tolq::Engine::GameObject* go, Tolq::Engine::PointerEventData& e) override;
};

// A tap on the object sends Event to EventTarget while the state is active.
class EXClickEvent : public EXListenerAction {
public:
    Tolq::Engine::FsmEventTarget EventTarget;
    std::string Event;
    void OnEnter() override;

protected:
    void onPointerClick(Tolq::Engine::GameObject* go, Tolq::Engine::PointerEventData& e) override;
};

// The target takes the bag items whose UseTarget names it while the state is active. A drop
// writes the item's ID to variableName of machine fsmName on the target (when fsmName is set),
// marks the item used up when isDeleteItem, and sends Event to the own machine.
class EXItemDrop : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmOwnerDefault target;
    Tolq::Engine::FsmString fsmName = Tolq::Engine::FsmString::None();
    Tolq::Engine::FsmString variableName;
    Tolq::Engine::FsmBool isDeleteItem = true;
    std::string Event;

    void OnEnter() override;
    void OnExit() override;

private:
    void onPointerClick(const std::shared_ptr<Tolq::DragDataInfo>& info);

    Tolq::Engine::ObjectRef<EXItemDropComponent> m_ItemDropComponent;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> go;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> goLastFrame;
    std::string fsmNameLastFrame;
    Tolq::Engine::ObjectRef<Tolq::Engine::StateMachine> fsm;
};

// "DeleteItem" [itemID, deleteAll].
class EXDeleteBagItem : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmInt itemID;
    Tolq::Engine::FsmBool deleteAll;
    void OnEnter() override;
};

// Destroys the object now, or after delay seconds; the state goes on at once.
class EXDestroySelf : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmOwnerDefault target;
    Tolq::Engine::FsmFloat delay = 0.0f;
    void Reset() override;
    void OnEnter() override;
};

// The distance in the x-y plane between two vectors (z ignored), once or every frame.
class EXVector2Distance : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmVector3 oneVariable;
    Tolq::Engine::FsmVector3 towVariable;
    Tolq::Engine::FsmFloat storeDistance;
    bool everyFrame = false;
    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void compute();
};

}  // namespace Game
