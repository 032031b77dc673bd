/*
 * Connects a state machine to the game object that carries it: the component holds a shared
 * definition, builds a runtime from it when first needed, and passes enable, update, disable and
 * event calls on to that runtime. Having a runtime is not the same as running, since variables can
 * be looked up before the start; m_initialized marks the difference. Enabled machines also sit in
 * one global list that broadcasts walk, each remembering its own slot. The end of the code reads
 * and writes the definition in scene data and registers the component's properties and messages.
 */
#include "engine/fsm/StateMachine.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Tolq::Engine {

namespace {
// Enabled machines, for broadcasts. Leaving marks a hole; holes are swept when no broadcast runs.
struct Enabled {
    // A registered machine's m_registryIndex is its position here, so whatever moves an entry must
    // update that index too.
    std::vector<StateMachine*> list;
    // Depth of running broadcasts, as a handler may broadcast again.
    int iterating = 0;
    bool holes = false;
};
Enabled& E() {
    static Enabled e = [] {
        Enabled x;
        x.list.reserve(512);
        return x;
    }();
    return e;
}
const std::string kDefaultName = "FSM";
const std::string kNoState;
}  // namespace

StateMachine::StateMachine() = default;

// Leaves no dangling pointer in the list; does nothing if OnDisable or OnDestroy has already
// unregistered the machine.
StateMachine::~StateMachine() {
    Unregister();
}

const std::string& StateMachine::FsmName() const {
    if (!m_fsmName.empty()) return m_fsmName;
    return m_fsm.def ? m_fsm.def->Name() : kDefaultName;
}

// Swaps the definition by throwing the whole runtime away, along with its current state and any
// state waiting for the next enable. Both checks come first, so a refused call changes nothing.
void StateMachine::SetDefinition(std::shared_ptr<const FsmDefinition> def) {
    if (def && !def->Finalized())
        throw FsmError("StateMachine::SetDefinition: call Finalize() first");
    if (m_runtime && m_runtime->Busy())
        throw FsmError(Cat(m_runtime->Describe(),
                           ": a machine cannot replace its definition from its own actions"));
    // Read before the flag is cleared below: only a machine that had been initialised, and is
    // enabled now, starts again here.
    const bool restart = m_initialized;
    if (m_runtime) m_runtime->Stop();
    m_runtime.reset();
    m_initialized = false;
    // Update() runs whatever this points to, so it is cleared together with the runtime.
    m_hot = nullptr;
    m_stateOnEnable.clear();
    m_fsm.def = std::move(def);
    if (restart && isActiveAndEnabled()) startMachine();
}

const std::string& StateMachine::StartState() const {
    if (!m_startState.empty()) return m_startState;
    return m_fsm.def ? m_fsm.def->StartState() : kNoState;
}

const std::string& StateMachine::ActiveStateName() const {
    return m_runtime ? m_runtime->ActiveStateName() : kNoState;
}

// Builds the runtime once without starting it. FindVariable comes through here too, so a non-null
// m_runtime does not prove that the machine has started.
Fsm* StateMachine::ensureFsm() {
    if (!m_runtime && m_fsm.def) m_runtime.emplace(this, m_fsm.def);
    return m_runtime ? &*m_runtime : nullptr;
}

void StateMachine::startMachine() {
    Fsm* f = ensureFsm();
    if (!f) {
        Log::Warning(
            Cat(gameObject()->PathFrom(), ": state machine '", FsmName(), "' has no definition"));
        return;
    }
    f->Setup();
    // Set after Setup() but before Start(): SendEvent ignores an uninitialised machine, so events
    // sent to this component while the first state is being entered would otherwise be lost.
    m_initialized = true;
    f->OwnerStarted();
    f->Start(StartState());
}

void StateMachine::SetState(std::string_view stateName) {
    const bool running = m_initialized && isActiveAndEnabled();
    if (!running) {
        if (m_fsm.def && m_fsm.def->FindState(stateName) < 0) {
            Log::Error(Cat(gameObject() ? gameObject()->PathFrom() : std::string(),
                           ": state machine '", FsmName(), "' has no state '", stateName, "'"));
            return;
        }
        // Nothing runs while switched off: a paused machine switches when it is switched on,
        // one that restarts on enable starts over in its start state instead.
        if (!m_initialized)
            m_startState.assign(stateName);
        else if (!m_restartOnEnable)
            m_stateOnEnable.assign(stateName);
        return;
    }
    if (m_runtime) m_runtime->SetState(stateName);
}

// Events for a machine that is disabled or not yet initialised are dropped, not queued.
void StateMachine::SendEvent(std::string_view eventName) {
    if (!m_initialized || !m_runtime || !isActiveAndEnabled()) return;
    m_runtime->Event(eventName);
}

FsmVariable* StateMachine::FindVariable(std::string_view name) {
    Fsm* f = ensureFsm();
    return f ? f->Variables().Find(name) : nullptr;
}

FsmVariable* StateMachine::FindVariable(std::string_view name, FsmVarType type) {
    FsmVariable* v = FindVariable(name);
    return v && v->Type() == type ? v : nullptr;
}

// Takes the first match in component order; an empty name accepts any machine that is not being
// destroyed.
StateMachine* StateMachine::Find(const GameObject* go, std::string_view fsmName) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (auto* sm = dynamic_cast<StateMachine*>(c.get());
            sm && !sm->IsDestroying() && (fsmName.empty() || sm->FsmName() == fsmName))
            return sm;
    return nullptr;
}

void StateMachine::Register() {
    auto& e = E();
    if (m_registryIndex >= 0) return;
    m_registryIndex = static_cast<int>(e.list.size());
    e.list.push_back(this);
}

// Empties the slot instead of erasing it, which would shift later entries, make their stored
// indices wrong and upset a broadcast in progress.
void StateMachine::Unregister() {
    if (m_registryIndex < 0) return;
    auto& e = E();
    e.list[static_cast<std::size_t>(m_registryIndex)] = nullptr;
    e.holes = true;
    m_registryIndex = -1;
}

void StateMachine::Broadcast(std::string_view eventName, const StateMachine* except) {
    auto& e = E();
    // Sweeps only when no broadcast is running, as moving entries under an outer loop could make
    // it skip machines. For example [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
    if (e.iterating == 0 && e.holes) {
        std::size_t w = 0;
        for (StateMachine* sm : e.list)
            if (sm) {
                sm->m_registryIndex = static_cast<int>(w);
                e.list[w++] = sm;
            }
        e.list.resize(w);
        e.holes = false;
    }
    ++e.iterating;
    // Machines enabled by a handler join the next broadcast, not this one.
    const std::size_t n = e.list.size();
    // Goes by index because a handler may enable machines and make the vector reallocate. A
    // machine switched off during the loop leaves a null and is skipped; if switched on again it
    // gets a new slot past n.
    for (std::size_t i = 0; i < n; ++i) {
        StateMachine* sm = e.list[i];
        if (sm && sm != except) sm->SendEvent(eventName);
    }
    --e.iterating;
}

std::size_t StateMachine::EnabledCount() {
    std::size_t n = 0;
    // Counts the non-null entries, since the list's size includes holes not yet swept.
    for (StateMachine* sm : E().list) n += sm != nullptr;
    return n;
}

void StateMachine::SendEventMessage(const std::string& eventName) {
    SendEvent(eventName);
}

void StateMachine::SetStateMessage(const std::string& stateName) {
    SetState(stateName);
}

void StateMachine::Start() {
    startMachine();
}

void StateMachine::OnEnable() {
    // Comes before the early return, so the machine is listed even before its start; until then
    // SendEvent discards what a broadcast brings.
    Register();
    if (!m_initialized || !m_runtime) return;
    if (m_restartOnEnable) {
        m_stateOnEnable.clear();
        // OnDisable stopped the runtime, so it normally starts afresh here; one that is already in
        // a state is left there.
        if (!m_runtime->InState()) m_runtime->Start(StartState());
    } else if (!m_stateOnEnable.empty()) {
        // Takes the request out before acting on it, so a new one stored during SetState is not
        // wiped afterwards.
        const std::string to = std::exchange(m_stateOnEnable, {});
        m_runtime->SetState(to);
    }
}

void StateMachine::Update() {
    if (m_hot) m_hot->Update();
}

// Without restartOnEnable the runtime keeps its state and is merely paused. Unregistering first
// keeps broadcasts raised during Stop() from coming back to this machine.
void StateMachine::OnDisable() {
    Unregister();
    if (m_initialized && m_restartOnEnable && m_runtime) m_runtime->Stop();
}

void StateMachine::OnDestroy() {
    Unregister();
}

// Accepts null for no definition, a string for a resource path, or an object for a definition
// written in place.
void FieldCodec<StateMachine::DefinitionField>::Read(const Json& j,
                                                     StateMachine::DefinitionField& v,
                                                     LoadContext& ctx) {
    v.def.reset();
    if (j.is_null()) return;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        try {
            v.def = FsmDefinition::LoadResource(path);
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
        if (!v.def) ctx.Fail("no state machine '" + path + "' (a file " + path + ".fsm.json)");
        return;
    }
    if (!j.is_object()) ctx.Fail("expected a definition {...} or a resource path \"Fsm/Name\"");
    // Messages call the machine by the name the scene gives it.
    std::string name;
    if (ctx.component)
        if (auto n = ctx.component->find("fsmName"); n != ctx.component->end() && n->is_string())
            name = n->get<std::string>();
    v.def = FsmDefinition::Read(j, ctx, true, name);
}

// Mirrors Read: a definition with a resource path is saved as that path alone, so its content is
// not copied into the scene; one without a path is written out in full.
Json FieldCodec<StateMachine::DefinitionField>::Write(const StateMachine::DefinitionField& v,
                                                      SaveContext& sc) {
    if (!v.def) return nullptr;
    if (!v.def->ResourcePath().empty()) return v.def->ResourcePath();
    return v.def->Write(sc);
}

TOLQ_COMPONENT(StateMachine, "StateMachine") {
    // Read above looks up "fsmName" in the component's JSON by this same key, so the two must stay
    // equal.
    t.Property<const std::string&>("fsmName", &StateMachine::OwnFsmName, &StateMachine::SetFsmName);
    t.Property<bool>("restartOnEnable", &StateMachine::RestartOnEnable,
                     &StateMachine::SetRestartOnEnable);
    t.Property<const StateMachine::DefinitionField&>("fsm", &StateMachine::DefinitionSource,
                                                     &StateMachine::SetDefinitionSource);
    // By name, so animation events and method-call actions can drive a machine.
    t.Message("SendEvent", &StateMachine::SendEventMessage);
    t.Message("SetState", &StateMachine::SetStateMessage);
}

}  // namespace Tolq::Engine
