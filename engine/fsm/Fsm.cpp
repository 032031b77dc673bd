#include "engine/fsm/Fsm.h"

#include <algorithm>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fsm/StateMachine.h"

namespace Tolq::Engine {

namespace {
std::size_t place(std::size_t at, std::size_t align) {
    return (at + align - 1) / align * align;
}
}  // namespace

Fsm::Fsm(StateMachine* owner, std::shared_ptr<const FsmDefinition> def)
    : owner_(owner), def_(std::move(def)) {
    if (!def_ || !def_->Finalized())
        throw FsmError("Fsm: the definition is missing or not finalised");
    // One block for the whole machine, made now because the variables are there from the start.
    // What a frame reads comes first, on lines of its own: the live list (the active state's
    // updating actions) unless the machine holds it itself, the variables, then per state its
    // actions that have an OnUpdate, side by side. After them, read only when states change or
    // events come: the states' records, their actions' flags and the actions without an OnUpdate
    // (made by Setup).
    const std::size_t stateCount = def_->StateCount();
    arenaAlign_ = std::max({std::size_t{64}, alignof(std::max_align_t), alignof(StateSlots),
                            alignof(Slot), FsmVariables::kStorageAlign});
    std::size_t liveCap = 0, hotBytes = 0, coldBytes = 0, actionCount = 0;
    for (std::size_t s = 0; s < stateCount; ++s) {
        std::size_t updating = 0;
        for (const auto& proto : def_->State(s).Actions()) {
            const FsmActionInfo& info = *FsmActionRegistry::Of(*proto);
            updating += info.update != nullptr;
            (info.update ? hotBytes : coldBytes) += info.size + info.align;  // worst padding
            arenaAlign_ = std::max(arenaAlign_, info.align);
        }
        liveCap = std::max(liveCap, updating);
        actionCount += def_->State(s).Actions().size();
    }
    liveInline_ = liveCap <= kInlineCalls;
    varsAt_ = static_cast<std::uint32_t>(
        place(liveInline_ ? 0 : liveCap * sizeof(Call), FsmVariables::kStorageAlign));
    headBytes_ = static_cast<std::uint32_t>(varsAt_ + FsmVariables::StorageFor(def_->Variables()));
    coldAt_ = static_cast<std::uint32_t>(place(headBytes_ + hotBytes, alignof(StateSlots)));
    arenaBytes_ = coldAt_ + stateCount * (sizeof(StateSlots) + alignof(Slot)) +
                  actionCount * sizeof(Slot) + coldBytes;
    coldEnd_ = static_cast<std::uint32_t>(arenaBytes_);
    arena_ = static_cast<std::byte*>(::operator new(arenaBytes_, std::align_val_t(arenaAlign_)));
    try {
        vars_.CopyFrom(def_->Variables(), arena_ + varsAt_);
        queue_.resize(4);
        scratch_.reserve(32);
    } catch (...) {
        vars_.Clear();
        ::operator delete(arena_, std::align_val_t(arenaAlign_));
        throw;
    }
}

// Actions are dropped without OnExit: a machine that goes with its object leaves no state.
Fsm::~Fsm() {
    if (owner_) owner_->SetHot(nullptr);
    if (prev_) prev_->next_ = nullptr;
    if (next_) next_->prev_ = nullptr;
    if (lastUpdated_ == this) lastUpdated_ = nullptr;
    // Records and flags are trivial; only the actions need their destructors.
    for (std::uint32_t s = stateCount_; s-- > 0;)
        for (std::uint32_t k = states_[s].count; k-- > 0;) states_[s].slots[k].action->~FsmAction();
    vars_.Clear();  // they live in the block
    ::operator delete(arena_, std::align_val_t(arenaAlign_));
}

GameObject* Fsm::gameObject() const {
    return owner_ ? owner_->gameObject() : nullptr;
}

const std::string& Fsm::Name() const {
    return owner_ ? owner_->FsmName() : def_->Name();
}

std::string Fsm::Describe() const {
    GameObject* go = gameObject();
    return Cat(go ? go->PathFrom() : std::string("<no object>"), " machine '", Name(), "'");
}

const std::string& Fsm::ActiveStateName() const {
    static const std::string none;
    return active_ >= 0 ? def_->State(static_cast<std::size_t>(active_)).Name() : none;
}

inline void Fsm::prefetchCold() const {
    const auto* self = reinterpret_cast<const std::byte*>(this);
    for (std::size_t at = 128; at < sizeof(Fsm); at += 64) __builtin_prefetch(self + at);
    // The layout is laid out for 64-bit pointers; 32-bit targets (the web) are only smaller.
    static_assert(sizeof(void*) != 8 || offsetof(Fsm, prev_) == 128,
                  "what a frame reads of a machine fills two lines");
    // Records, flags and the actions without an update; a machine large enough for this to
    // stop paying is read as it goes.
    constexpr std::uint32_t kMaxLines = 16;
    const std::uint32_t end = std::min<std::uint32_t>(coldEnd_, coldAt_ + kMaxLines * 64);
    for (std::uint32_t at = coldAt_; at < end; at += 64) __builtin_prefetch(arena_ + at);
}

inline void Fsm::prefetchAhead() const {
    // With many machines their lines are out of cache, and one machine's walk is too long for
    // the processor to reach the next one's loads by itself. Three machines ahead its own two
    // lines; two ahead (those lines asked for a machine ago) its component, variables and
    // updating actions. The walk then finds them in cache.
    const Fsm* const n = next_;
    const Fsm* const nn = n ? n->next_ : nullptr;
    if (!nn) return;
    for (std::uint32_t at = 0; at < nn->headBytes_; at += 64) __builtin_prefetch(nn->arena_ + at);
    for (std::uint32_t at = 0; at < nn->runActionBytes_; at += 64)
        __builtin_prefetch(nn->runActions_ + at);
    __builtin_prefetch(nn->owner_);
    if (const Fsm* const nnn = nn->next_) {
        __builtin_prefetch(nnn);
        __builtin_prefetch(reinterpret_cast<const std::byte*>(nnn) + 64);
    }
}

template <class F>
void Fsm::guard(FsmAction& a, const char* hook, F&& f) {
    // A fault in one action is reported with where it happened and ends that action only, so a
    // level keeps running.
    try {
        f();
    } catch (const std::exception& e) {
        const FsmActionInfo* info = FsmActionRegistry::Of(a);
        Log::Error(Cat(Describe(), ", state '", def_->State(a.state_).Name(), "', action ",
                       a.index_ + 1, " '", info ? info->name : std::string("?"), "': ", hook, ": ",
                       e.what()));
        markFinished(a);
    }
}

void Fsm::markFinished(const FsmAction& a) {
    Slot& sl = slotOf(a);
    if (sl.finished) return;
    sl.finished = true;
    if (static_cast<int>(a.state_) != active_) return;
    --todo_;
    // Out of the live list; the hole is closed once no walk is going on.
    if (sl.update)
        for (std::uint32_t k = 0; k < liveCount_; ++k)
            if (live()[k].action == &a) {
                live()[k].update = nullptr;
                liveHoles_ = true;
            }
}

void Fsm::Setup() {
    if (setUp_) return;
    setUp_ = true;
    // Into the block the constructor made (see there).
    const std::size_t stateCount = def_->StateCount();
    std::size_t hot = headBytes_;
    std::size_t cold = coldAt_;
    states_ = new (arena_ + cold) StateSlots[stateCount];
    cold += stateCount * sizeof(StateSlots);
    stateCount_ = static_cast<std::uint32_t>(stateCount);
    FsmBinder binder{&vars_, nullptr};
    std::vector<const FsmParamInfo*> params;
    for (std::size_t s = 0; s < stateCount; ++s) {
        const auto& protos = def_->State(s).Actions();
        cold = place(cold, alignof(Slot));
        states_[s].slots = reinterpret_cast<Slot*>(arena_ + cold);
        cold += protos.size() * sizeof(Slot);
        states_[s].updating = arena_ + hot;
        for (std::size_t k = 0; k < protos.size(); ++k) {
            const FsmActionInfo& info = *FsmActionRegistry::Of(*protos[k]);
            std::size_t& at = info.update ? hot : cold;
            at = place(at, info.align);
            FsmAction* a = info.cloneInto(arena_ + at, *protos[k]);
            at += info.size;
            new (&states_[s].slots[k])
                Slot{info.update, a, false, info.enters, info.exits, info.hearsEvents};
            ++states_[s].count;  // counts only what the destructor has to undo
            a->fsm_ = this;
            a->state_ = static_cast<std::uint32_t>(s);
            a->index_ = static_cast<std::uint32_t>(k);
            params.clear();
            info.CollectParams(params);
            for (const FsmParamInfo* p : params) p->bind(a, binder);
        }
        states_[s].updatingBytes = static_cast<std::uint32_t>(arena_ + hot - states_[s].updating);
    }
    ++busy_;
    for (std::uint32_t s = 0; s < stateCount_; ++s)
        for (std::uint32_t k = 0; k < states_[s].count; ++k) {
            FsmAction& a = *states_[s].slots[k].action;
            guard(a, "OnSetup", [&] { a.OnSetup(); });
        }
    --busy_;
}

void Fsm::Start(std::string_view stateName) {
    if (def_->StateCount() == 0) return;
    Setup();
    int index =
        stateName.empty() ? def_->FindState(def_->StartState()) : def_->FindState(stateName);
    if (index < 0) {
        Log::Error(Cat(Describe(), ": no state '", stateName, "' to start in; starting in '",
                       def_->StartState(), "'"));
        index = def_->FindState(def_->StartState());
    }
    stopRequested_ = false;
    pending_ = index;
    pump();
}

void Fsm::Stop() {
    pending_ = -1;
    queueSize_ = 0;
    if (active_ < 0) {
        refreshOwner();
        return;
    }
    stopRequested_ = true;
    pump();
}

bool Fsm::SetState(std::string_view name) {
    const int index = def_->FindState(name);
    if (index < 0) {
        Log::Error(Cat(Describe(), ": no state '", name, "'"));
        return false;
    }
    Setup();
    stopRequested_ = false;
    pending_ = index;
    pump();
    return true;
}

bool Fsm::Event(std::string_view name) {
    if (active_ < 0 && pending_ < 0) return false;
    prefetchCold();
    // Behind events already waiting, so they keep their order.
    if (exiting_ || switchRequested() || queueSize_ > 0) {
        queue(name);
        pump();
        return true;
    }
    deliver(name);
    pump();
    return true;
}

bool Fsm::follow() {
    Fsm* const before = lastUpdated_;
    lastUpdated_ = this;
    if (before && before->next_ == this) return ++inOrder_ >= 2;
    inOrder_ = 0;
    if (!before || before == this) return false;
    // The order changed: relink, keeping one predecessor per machine so either end can unlink.
    if (before->next_) before->next_->prev_ = nullptr;
    if (prev_) prev_->next_ = nullptr;
    before->next_ = this;
    prev_ = before;
    return false;
}

void Fsm::Update() {
    const bool fetched = follow();
    prefetchAhead();
    if (pending_ >= 0 || queueSize_ > 0) pump();  // what a cut-short loop left for this frame
    if (active_ < 0) return refreshOwner();
    // A state entered in this frame (by an event, or another machine's update) starts updating
    // in the next one, so time measured from entry is the same whoever updated first.
    if (liveCount_ > 0 && enterFrame_ != Time::frameCount()) {
        // Unless asked for ahead, every line the walk reads, asked for at once: with many
        // machines they are out of cache, and the walk would otherwise wait for them one by one.
        if (!fetched) {
            for (std::uint32_t at = 0; at < headBytes_; at += 64) __builtin_prefetch(arena_ + at);
            for (std::uint32_t at = 0; at < runActionBytes_; at += 64)
                __builtin_prefetch(runActions_ + at);
        }
        ++busy_;
        const Call* const calls = live();
        for (std::uint32_t k = 0; k < liveCount_; ++k) {
            const Call c = calls[k];
            if (!c.update) continue;
            guard(*c.action, "OnUpdate", [&] { c.update(*c.action); });
            if (switchRequested()) break;
        }
        --busy_;
    }
    // checkFinished's own test, first: most frames of most states end here.
    if (!switchRequested() && !finishedRaised_ && todo_ == 0) checkFinished();
    if (switchRequested() || queueSize_ > 0) return pump();
    // Still updating: the owner already knows (and owner_ is a line the frame need not read).
    if (liveHoles_ || liveCount_ == 0) refreshOwner();
}

bool Fsm::NeedsUpdate() const {
    if (switchRequested() || queueSize_ > 0) return true;
    if (active_ < 0) return false;
    return liveCount_ > 0 || (!finishedRaised_ && todo_ == 0);
}

std::size_t Fsm::UpdatingCount() const {
    std::size_t n = 0;
    for (std::uint32_t k = 0; k < liveCount_; ++k) n += live()[k].update != nullptr;
    return n;
}

void Fsm::refreshOwner() {
    // Inside a hook the change is not over yet: whoever ran the hook comes back here.
    if (busy_ > 0 || exiting_) return;
    if (liveHoles_) {
        std::uint32_t w = 0;
        for (std::uint32_t k = 0; k < liveCount_; ++k)
            if (live()[k].update) live()[w++] = live()[k];
        liveCount_ = w;
        liveHoles_ = false;
    }
    if (owner_) owner_->SetHot(ownerStarted_ && NeedsUpdate() ? this : nullptr);
}

void Fsm::ActionFinished(FsmAction& action) {
    prefetchCold();
    if (slotOf(action).finished) return;
    markFinished(action);
    // Finishing inside a hook is picked up when the hook returns; from outside (a callback),
    // the state may be done now.
    if (busy_ > 0 || exiting_ || active_ != static_cast<int>(action.state_) || switchRequested())
        return;
    checkFinished();
    pump();
}

void Fsm::pump() {
    if (busy_ > 0 || exiting_) return;  // the hook's caller pumps when it returns
    if (budgetFrame_ != Time::frameCount()) {
        budgetFrame_ = Time::frameCount();
        switchesThisFrame_ = 0;
    }
    for (;;) {
        if (stopRequested_) {
            stopRequested_ = false;
            exitState();
            queueSize_ = 0;
            continue;
        }
        if (pending_ >= 0) {
            if (switchesThisFrame_ >= kMaxSwitchesPerFrame) {
                // Once per machine: a loop that never ends would say the same every frame.
                if (!loopReported_) {
                    loopReported_ = true;
                    Log::Error(Cat(Describe(), ": more than ", kMaxSwitchesPerFrame,
                                   " state switches in one frame (a loop through '",
                                   ActiveStateName(), "'?); going on next frame"));
                }
                return refreshOwner();
            }
            ++switchesThisFrame_;
            const int to = pending_;
            pending_ = -1;
            exitState();
            if (!stopRequested_) enterState(to);  // an OnExit may have stopped the machine
            continue;
        }
        if (queueSize_ > 0) {
            scratch_.assign(queue_[queueHead_]);
            queueHead_ = static_cast<std::uint32_t>((queueHead_ + 1) % queue_.size());
            --queueSize_;
            if (active_ >= 0) deliver(scratch_);
            continue;
        }
        // FINISHED of a state entered while events waited comes once they are handled.
        if (active_ >= 0 && !finishedRaised_) {
            checkFinished();
            if (switchRequested()) continue;
        }
        return refreshOwner();
    }
}

void Fsm::exitState() {
    if (active_ < 0) return;
    const Slot* const slots = states_[static_cast<std::size_t>(active_)].slots;
    exiting_ = true;
    ++busy_;
    for (std::uint32_t k = 0; k < entered_; ++k) {
        if (!slots[k].exits) continue;
        FsmAction& a = *slots[k].action;
        guard(a, "OnExit", [&] { a.OnExit(); });
    }
    --busy_;
    exiting_ = false;
    entered_ = 0;
    liveCount_ = 0;
    liveHoles_ = false;
    active_ = -1;
}

void Fsm::enterState(int index) {
    active_ = index;
    ++enters_;
    const StateSlots& st = states_[static_cast<std::size_t>(index)];
    runActions_ = st.updating;
    runActionBytes_ = st.updatingBytes;
    entered_ = 0;
    todo_ = 2 * st.count;  // each action is entered once and finishes once
    liveCount_ = 0;
    liveHoles_ = false;
    finishedRaised_ = false;
    enterFrame_ = Time::frameCount();
    for (std::uint32_t k = 0; k < st.count; ++k) st.slots[k].finished = false;
    ++busy_;
    for (std::uint32_t k = 0; k < st.count; ++k) {
        Slot& sl = st.slots[k];
        ++entered_;
        --todo_;
        if (sl.enters) guard(*sl.action, "OnEnter", [&] { sl.action->OnEnter(); });
        // Only started actions update; one that finished on entry never needs to.
        if (sl.update && !sl.finished) live()[liveCount_++] = Call{sl.update, sl.action};
        if (switchRequested()) break;
    }
    --busy_;
    if (!switchRequested()) checkFinished();
}

void Fsm::checkFinished() {
    if (active_ < 0 || queueSize_ > 0) return;
    if (finishedRaised_ || todo_ > 0) return;
    finishedRaised_ = true;
    deliver(FsmDefinition::kFinished);
}

void Fsm::deliver(std::string_view name) {
    if (active_ < 0) return;
    const Slot* const slots = states_[static_cast<std::size_t>(active_)].slots;
    bool eaten = false;
    ++busy_;
    for (std::uint32_t k = 0; k < entered_ && !eaten; ++k) {
        if (!slots[k].hearsEvents) continue;
        FsmAction& a = *slots[k].action;
        guard(a, "OnEvent", [&] { eaten = a.OnEvent(name); });
        if (switchRequested()) break;
    }
    --busy_;
    if (eaten || switchRequested()) return;
    const int to = findTransition(name);
    if (to >= 0) pending_ = to;
}

int Fsm::findTransition(std::string_view event) const {
    for (const auto& t : def_->State(static_cast<std::size_t>(active_)).Transitions())
        if (t.event == event) return t.target;
    for (const auto& t : def_->GlobalTransitions())
        if (t.event == event) return t.target;
    return -1;
}

void Fsm::queue(std::string_view name) {
    if (queueSize_ == queue_.size()) {
        // Grow with the oldest entry first again.
        std::vector<std::string> bigger(queue_.size() * 2);
        for (std::size_t i = 0; i < queueSize_; ++i)
            bigger[i] = std::move(queue_[(queueHead_ + i) % queue_.size()]);
        queue_ = std::move(bigger);
        queueHead_ = 0;
    }
    queue_[(queueHead_ + queueSize_) % queue_.size()].assign(name);
    ++queueSize_;
}

void Fsm::SendEventTo(const FsmEventTarget& to, std::string_view name) {
    switch (to.kind) {
        case FsmEventTarget::Kind::Self:
            Event(name);
            return;
        case FsmEventTarget::Kind::Broadcast:
            StateMachine::Broadcast(name, to.excludeSelf ? owner_ : nullptr);
            return;
        case FsmEventTarget::Kind::Object: {
            GameObject* go = to.object.Resolve(*this);
            if (!go) return;
            const std::string& machine = to.machine.Value();
            // By index: a handler may add components to the object.
            for (std::size_t i = 0; i < go->components().size(); ++i) {
                auto* sm = dynamic_cast<StateMachine*>(go->components()[i].get());
                if (sm && !sm->IsDestroying() && (machine.empty() || sm->FsmName() == machine))
                    sm->SendEvent(name);
            }
            return;
        }
    }
}

}  // namespace Tolq::Engine
