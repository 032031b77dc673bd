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

// Aligned to a cache line: its first line holds everything a frame reads of the machine.
class alignas(64) Fsm {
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
    // From the owner once it has started the machine: until then the frame leaves it alone.
    void OwnerStarted() { ownerStarted_ = true; }
    // Enters a state (the start state when name is empty).
    void Start(std::string_view stateName = {});
    // Leaves the active state; the machine is in no state afterwards.
    void Stop();
    void Update();
    // False when Update has nothing to do: no action of the active state updates (or all of
    // them have finished) and nothing waits. The owner then leaves the machine alone.
    bool NeedsUpdate() const;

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
    // Actions of the active state that a frame calls (started, with an OnUpdate, unfinished).
    std::size_t UpdatingCount() const;

    // Called by FsmAction::Finish.
    void ActionFinished(FsmAction& action);
    bool SlotFinished(const FsmAction& action) const { return slotOf(action).finished; }
    // Sends an event from this machine to a target.
    void SendEventTo(const FsmEventTarget& to, std::string_view name);

private:
    // One updating action of the active state, in the live list.
    struct Call {
        void (*update)(FsmAction&) = nullptr;  // nullptr: finished since the list was made
        FsmAction* action = nullptr;
    };
    // Every action of a state, read on entry, exit and events only.
    struct Slot {
        void (*update)(FsmAction&) = nullptr;  // nullptr: the action has no OnUpdate
        FsmAction* action = nullptr;
        bool finished = false;
        // Whether the type has its own OnEnter, OnExit, OnEvent (FsmActionInfo).
        bool enters = true, exits = true, hearsEvents = true;
    };
    struct StateSlots {
        Slot* slots = nullptr;
        std::byte* updating = nullptr;  // the state's actions with an OnUpdate, side by side
        std::uint32_t count = 0;
        std::uint32_t updatingBytes = 0;
    };
    void markFinished(const FsmAction& action);
    Slot& slotOf(const FsmAction& a) const { return states_[a.state_].slots[a.index_]; }
    Call* live() { return liveInline_ ? inline_ : reinterpret_cast<Call*>(arena_); }
    const Call* live() const { return const_cast<Fsm*>(this)->live(); }
    bool switchRequested() const { return pending_ >= 0 || stopRequested_; }
    // Tells the owner whether the next frame has anything to do here.
    void refreshOwner();
    // A switch or an event reads the part of the machine a frame does not: ask for all of it
    // at once instead of line by line.
    [[gnu::always_inline]] inline void prefetchCold() const;
    void pump();
    void enterState(int index);
    void exitState();
    void checkFinished();
    void deliver(std::string_view name);
    int findTransition(std::string_view event) const;
    void queue(std::string_view name);
    template <class F>
    void guard(FsmAction& a, const char* hook, F&& f);

    static constexpr std::size_t kInlineCalls = 3;
    // The first two lines: all a frame of a running machine reads here. Then its block: the
    // live list when it does not fit here, then the variables, then the states' actions.
    std::byte* arena_ = nullptr;
    std::byte* runActions_ = nullptr;  // the active state's updating actions
    std::int64_t enterFrame_ = -1;     // when the active state was entered
    std::uint32_t headBytes_ = 0;      // the block's live list and variables
    std::uint32_t runActionBytes_ = 0;
    std::uint32_t liveCount_ = 0;
    std::uint32_t entered_ = 0;  // actions of the active state whose OnEnter ran
    // Unfinished plus not yet entered actions of the active state: FINISHED at 0.
    std::uint32_t todo_ = 0;
    std::uint32_t queueSize_ = 0;
    int active_ = -1;
    int pending_ = -1;
    std::int16_t busy_ = 0;    // hooks running, nested
    bool liveInline_ = false;  // the live list is inline_, not in the block
    bool stopRequested_ = false;
    bool exiting_ = false;
    bool finishedRaised_ = false;
    bool liveHoles_ = false;  // live entries finished since the list was made
    bool ownerStarted_ = false;
    Call inline_[kInlineCalls];
    // The machine the frame updated after this one last time, kept as that order changes and
    // cleared by either machine's destructor: each machine asks for the lines of the next ones
    // while it works (see Update).
    Fsm* next_ = nullptr;
    StateMachine* owner_;

    // The rest is read when states change and events arrive.
    Fsm* prev_ = nullptr;       // the one whose next_ this is
    std::uint32_t coldAt_ = 0;  // where in arena_ the states' records start
    std::uint32_t coldEnd_ = 0;
    static inline Fsm* lastUpdated_ = nullptr;
    // Machines in a row that the frame updated in the order recorded: from the third on, each
    // one's lines were asked for ahead.
    static inline int inOrder_ = 0;
    // Records this machine as the next one of the machine updated before it; true when that
    // was already so for this one and the one before (its lines were then asked for ahead).
    bool follow();
    // Inlined: a call to a function that only asks for lines looks free of effects to the
    // optimiser, which drops it.
    [[gnu::always_inline]] inline void prefetchAhead() const;
    std::uint32_t queueHead_ = 0;
    int switchesThisFrame_ = 0;
    std::int64_t budgetFrame_ = -1;
    std::uint32_t stateCount_ = 0;
    std::uint32_t varsAt_ = 0;
    StateSlots* states_ = nullptr;  // in arena_, as are the slots and the actions
    std::shared_ptr<const FsmDefinition> def_;
    FsmVariables vars_;
    std::size_t arenaAlign_ = 0, arenaBytes_ = 0;
    std::uint64_t enters_ = 0;
    bool setUp_ = false;
    bool loopReported_ = false;
    std::vector<std::string> queue_;  // slots reused: a queued name rarely allocates
    std::string scratch_;
};

}  // namespace Tolq::Engine
