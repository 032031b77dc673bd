#pragma once
// A running state machine: its own variables and its own copies of the definition's actions.
// Owned by a StateMachine component, which drives it from the frame.
//
// Events are handled at once: the active state's actions may eat them (OnEvent), else the
// state's transitions and then the global transitions are looked up. A switch requested from
// inside an action's hook waits until that hook returns; entering a state stops at the first
// action that requests a switch. Events that arrive while a switch is pending are handled in
// the state the switch leads to, once its actions have started and before anything that state
// sends on entry or its FINISHED.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/FsmDefinition.h"

namespace Tolq::Engine {

class StateMachine;
class GameObject;

class Fsm {
public:
    // More switches than this in one frame is a loop between states: the machine waits for the
    // next frame and says so.
    static constexpr int kMaxSwitchesPerFrame = 1000;

    Fsm(StateMachine* owner, std::shared_ptr<const FsmDefinition> def);
    ~Fsm();
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    const FsmDefinition& Definition() const { return *def_; }
    StateMachine* Owner() const { return owner_; }
    GameObject* gameObject() const;
    const std::string& Name() const;
    FsmVariables& Variables() { return vars_; }
    // "Object/Path machine 'Name'", for messages.
    std::string Describe() const;

    // Makes the actions and runs their OnSetup, once.
    void Setup();
    bool IsSetUp() const { return setUp_; }
    // Enters a state (the start state when name is empty).
    void Start(std::string_view stateName = {});
    // Leaves the active state; the machine is in no state afterwards.
    void Stop();
    void Update();

    // Handles an event now (or after the pending switch); false when the machine is in no state.
    bool Event(std::string_view name);
    // Switches to a state; false (and a logged error) when it has no such state.
    bool SetState(std::string_view name);

    bool InState() const { return active_ >= 0; }
    // True while one of its actions' hooks runs.
    bool Busy() const { return busy_ > 0 || exiting_; }
    int ActiveStateIndex() const { return active_; }
    // "" when in no state.
    const std::string& ActiveStateName() const;
    // Number of state entries so far (tests and tools).
    std::uint64_t EnterCount() const { return enters_; }

    // Called by FsmAction::Finish.
    void ActionFinished(FsmAction& action);
    bool SlotFinished(const FsmAction& action) const { return slotOf(action).finished; }
    // Sends an event from this machine to a target.
    void SendEventTo(const FsmEventTarget& to, std::string_view name);

private:
    // The per-frame walk reads only these, one array per state placed just before the state's
    // actions in the machine's one block, so a frame reads a short run of adjacent lines.
    struct Slot {
        void (*update)(FsmAction&) = nullptr;  // nullptr: the action has no OnUpdate
        FsmAction* action = nullptr;
        std::int64_t enterFrame = -1;
        bool finished = false;
    };
    struct StateSlots {
        Slot* slots = nullptr;  // just before the state's actions
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;  // the slots and the actions after them
    };
    // The active state's progress (only the active state has any).
    struct RunState : StateSlots {
        std::uint32_t entered = 0;     // actions whose OnEnter ran
        std::uint32_t unfinished = 0;  // slots without their finished flag
        bool finishedRaised = false;
    };
    void markFinished(const FsmAction& action);
    Slot& slotOf(const FsmAction& a) const { return states_[a.state_].slots[a.index_]; }
    bool switchRequested() const { return pending_ >= 0 || stopRequested_; }
    void pump();
    void enterState(int index);
    void exitState();
    void checkFinished();
    void deliver(std::string_view name);
    int findTransition(std::string_view event) const;
    void queue(std::string_view name);
    template <class F>
    void guard(FsmAction& a, const char* hook, F&& f);

    // What every frame reads first, together, in the component itself.
    RunState run_;
    int active_ = -1;
    int pending_ = -1;
    bool stopRequested_ = false;
    bool exiting_ = false;
    bool setUp_ = false;
    bool loopReported_ = false;
    int busy_ = 0;
    std::size_t queueHead_ = 0, queueSize_ = 0;
    std::int64_t budgetFrame_ = -1;
    int switchesThisFrame_ = 0;
    std::uint32_t stateCount_ = 0;
    StateSlots* states_ = nullptr;  // in arena_, as are the slots and the actions
    std::byte* arena_ = nullptr;
    std::uint32_t varsAt_ = 0, varBytes_ = 0;  // where in arena_ the variables are

    StateMachine* owner_;
    std::shared_ptr<const FsmDefinition> def_;
    FsmVariables vars_;
    std::size_t arenaAlign_ = 0;
    std::uint64_t enters_ = 0;
    std::vector<std::string> queue_;  // slots reused: a queued name rarely allocates
    std::string scratch_;
};

}  // namespace Tolq::Engine
