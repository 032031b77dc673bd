/*
 * Builds, checks, reads and writes state machine definitions. JSON goes through Parse or directly
 * into Read, which fills an FsmDefinition from the text, while code fills one through AddState, On
 * and AddVariable and then calls Finalize. Both ways end in the same private finalize, which turns
 * state names into indices and tries out every action's variable bindings. One FsmLoadContext
 * travels through all of this and holds the current state, action and parameter, so each step
 * updates it before anything that may fail. Write goes the other way and produces JSON that Read
 * understands.
 */
#include "engine/fsm/FsmDefinition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"

namespace Tolq::Engine {

// Null and unregistered actions are refused before anything is stored, because finalize and Write
// dereference the registry entry without testing it. The result refers to the heap object, so it
// stays valid when actions_ grows.
FsmAction& FsmStateDef::AddAction(std::unique_ptr<FsmAction> action) {
    if (!action) throw FsmError("FsmStateDef::AddAction: no action");
    const FsmAction& added = *action;
    if (!FsmActionRegistry::Of(added))
        throw FsmError(std::string("state-machine action type ") + typeid(added).name() +
                       " is not registered (TOLQ_FSM_ACTION)");
    actions_.push_back(std::move(action));
    return *actions_.back();
}

// The target name is not looked up here, so a transition may name a state that is added later. The
// target index stays -1 until finalize.
FsmStateDef& FsmStateDef::On(std::string event, std::string toState) {
    transitions_.push_back(FsmTransition{std::move(event), std::move(toState), -1});
    return *this;
}

FsmDefinition::FsmDefinition(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {}

// Each state is allocated separately, so the returned reference survives later AddState calls.
// Empty and duplicate names are accepted here and rejected by finalize; the flag is cleared
// because the new state has not been checked.
FsmStateDef& FsmDefinition::AddState(std::string name) {
    finalized_ = false;
    states_.push_back(std::make_unique<FsmStateDef>(std::move(name)));
    return *states_.back();
}

FsmDefinition& FsmDefinition::On(std::string event, std::string toState) {
    global_.push_back(FsmTransition{std::move(event), std::move(toState), -1});
    return *this;
}

FsmVariable& FsmDefinition::AddVariable(std::string name, FsmVarType type) {
    return variables_.Add(std::move(name), type);
}

// Repeated names are ignored. The first declaration also switches on a check: with an empty list
// transitions may use any event name, with a non-empty one they must use a declared event or
// FINISHED.
void FsmDefinition::DeclareEvent(std::string name) {
    for (auto& e : events_)
        if (e == name) return;
    events_.push_back(std::move(name));
}

// The comparison is exact and the first match wins, which is unambiguous only once finalize has
// rejected duplicate names.
int FsmDefinition::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name_ == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Runs once for the global list and once for each state's list, so duplicates are judged within
// one list: a state may handle an event that also has a global transition. Fail never returns, so
// the first problem ends the whole load.
void CheckTransitions(std::vector<FsmTransition>& list, const FsmDefinition& def,
                      const std::vector<std::string>& events, FsmLoadContext& ctx,
                      const char* what) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        FsmTransition& t = list[i];
        if (t.event.empty()) ctx.Fail(std::string(what) + " without an event");
        // Looking only at earlier entries tests each pair once. For GO, STOP, GO the clash is
        // found at i = 2, k = 0.
        for (std::size_t k = 0; k < i; ++k)
            if (list[k].event == t.event)
                ctx.Fail(std::string(what) + " on '" + t.event + "' appears twice");
        if (!events.empty() && t.event != FsmDefinition::kFinished) {
            bool declared = false;
            for (auto& e : events) declared = declared || e == t.event;
            if (!declared)
                ctx.Fail(std::string(what) + " on '" + t.event + "', an event not in \"events\"");
        }
        // Stores the position in the state list: with states Idle and Walk, a transition to Walk
        // gets 1. AddState only appends, so a resolved index keeps its meaning.
        t.target = def.FindState(t.to);
        if (t.target < 0)
            ctx.Fail(std::string(what) + " on '" + t.event + "' leads to no state '" + t.to + "'");
    }
}

// Asks each parameter to resolve the variable it names, if it names one; plain constants have an
// empty Bind. The action itself is changed, so finalize passes a copy.
void BindAction(FsmAction& a, FsmBinder& b) {
    std::vector<const FsmParamInfo*> params;
    FsmActionRegistry::Of(a)->CollectParams(params);
    for (const FsmParamInfo* p : params) {
        // The binder sees the context as const, yet the parameter name must be recorded before
        // binding so that a missing or mistyped variable is reported against the right parameter.
        if (b.ctx) const_cast<FsmLoadContext*>(b.ctx)->param = p->name;
        p->bind(&a, b);
    }
}

}  // namespace

// A definition built in code has no load in progress, so a local LoadContext supplies the source
// name for error messages.
void FsmDefinition::Finalize() {
    LoadContext base;
    base.file = source_;
    FsmLoadContext ctx;
    ctx.base = &base;
    ctx.machine = name_;
    finalize(ctx);
}

// Read passes the context it has been using, so the position left from the last state or action is
// cleared first. The machine name is kept for messages.
void FsmDefinition::finalize(FsmLoadContext& ctx) {
    ctx.state.clear();
    ctx.action = -1;
    ctx.param.clear();
    // A definition without states is accepted here; the default start state below needs at least
    // one.
    if (states_.empty()) {
        finalized_ = true;
        return;
    }
    // The first state added is the default start. The choice is stored, so Write will then name it
    // explicitly.
    if (startState_.empty()) startState_ = states_.front()->name_;
    // Transitions and the start state refer to states by name, so names must be present and unique
    // before any lookup. An unnamed state is reported by position counted from 1: index 0 is
    // "state 1".
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const std::string& n = states_[i]->name_;
        if (n.empty()) ctx.Fail("state " + std::to_string(i + 1) + " has no name");
        for (std::size_t k = 0; k < i; ++k)
            if (states_[k]->name_ == n) ctx.Fail("two states are named '" + n + "'");
    }
    if (FindState(startState_) < 0) ctx.Fail("start state '" + startState_ + "' is not a state");
    CheckTransitions(global_, *this, events_, ctx, "global transition");
    // Parameters are checked by binding a scratch copy of every action to the variables.
    FsmBinder binder{const_cast<FsmVariables*>(&variables_), &ctx};
    for (auto& s : states_) {
        ctx.state = s->name_;
        CheckTransitions(s->transitions_, *this, events_, ctx, "transition");
        for (std::size_t i = 0; i < s->actions_.size(); ++i) {
            const FsmActionInfo* info = FsmActionRegistry::Of(*s->actions_[i]);
            ctx.action = static_cast<int>(i);
            ctx.actionType = info->name;
            if (!info->clone) ctx.Fail("action type '" + info->name + "' cannot be made");
            // The stored action must stay unbound, since machines share the definition and binding
            // would tie it to the definition's own variables. The copy is dropped after each
            // check.
            auto scratch = info->clone(*s->actions_[i]);
            BindAction(*scratch, binder);
            ctx.param.clear();
            // Check returns a description of the problem, or an empty string if there is none. It
            // examines the stored action, and the parameter name is cleared first so the message
            // concerns the action as a whole.
            if (std::string problem = s->actions_[i]->Check(); !problem.empty()) ctx.Fail(problem);
        }
        // Otherwise a transition error in the next state would be reported against this state's
        // last action.
        ctx.action = -1;
    }
    finalized_ = true;
}

// --- JSON ---------------------------------------------------------------------------------

namespace {

// Returns nullptr only when the member is absent; a member whose value is JSON null still gives a
// pointer. The pointer refers into j and must not outlive it.
const Json* Member(const Json& j, const char* name) {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

// Turns a misspelt member, such as "transition" for "transitions", into an error instead of
// ignoring it. "comment" is allowed everywhere this is used, but is not stored, so Write does not
// reproduce it.
void OnlyMembers(const Json& j, std::initializer_list<const char*> allowed, FsmLoadContext& ctx,
                 const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = it.key() == "comment";
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) ctx.Fail(std::string(what) + " has no member '" + it.key() + "'");
    }
}

std::string ReadName(const Json& j, FsmLoadContext& ctx, const char* what) {
    if (!j.is_string() || j.get<std::string>().empty())
        ctx.Fail(std::string(what) + " must be a non-empty string, got " + j.dump());
    return j.get<std::string>();
}

// The declared type decides how the JSON is read. Scene references may be assigned only after the
// object tree exists, through the captured pointer, so the variable must still be at the same
// address then.
void ReadVariableValue(const Json& v, FsmVariable& var, FsmLoadContext& ctx) {
    switch (var.Type()) {
        case FsmVarType::Int: {
            std::int32_t i = 0;
            FsmParamCodec<std::int32_t>::Read(v, i, ctx);
            var.SetInt(i);
            break;
        }
        case FsmVarType::Float: {
            float f = 0;
            FsmParamCodec<float>::Read(v, f, ctx);
            var.SetFloat(f);
            break;
        }
        case FsmVarType::Bool: {
            bool b = false;
            FsmParamCodec<bool>::Read(v, b, ctx);
            var.SetBool(b);
            break;
        }
        case FsmVarType::String: {
            std::string s;
            FsmParamCodec<std::string>::Read(v, s, ctx);
            var.SetString(s);
            break;
        }
        case FsmVarType::Vector3: {
            Vector3 x{};
            FsmParamCodec<Vector3>::Read(v, x, ctx);
            var.SetVector(x);
            break;
        }
        case FsmVarType::Object: {
            // Null leaves the variable as it was created, which matches the null written for an
            // object variable with neither resource nor object.
            if (v.is_null()) break;
            if (v.is_object() && v.contains("var"))
                ctx.Fail("a variable's value cannot name another variable");
            if (v.is_object() && v.contains("resource")) {
                FsmObject tmp;  // resources load now and leave no fix-up behind
                FsmParamCodec<FsmObject>::Read(v, tmp, ctx);
                // Type and path are kept beside the loaded value so that WriteVariableValue can
                // write the resource form again.
                var.SetResource(tmp.ResourceType(), tmp.ResourcePath(), tmp.Constant());
                break;
            }
            FsmVariable* slot = &var;
            detail::ReadFsmRef(
                v, ctx, false, [slot](Object* o) { slot->SetObjectValue(Variant(o)); }, "object",
                [](Object*) { return true; });
            break;
        }
        case FsmVarType::GameObject: {
            if (v.is_null()) break;
            FsmVariable* slot = &var;
            detail::ReadFsmRef(
                v, ctx, true,
                [slot](Object* o) { slot->SetGameObjectValue(dynamic_cast<GameObject*>(o)); },
                "game object", [](Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; });
            break;
        }
    }
}

Json WriteVariableValue(const FsmVariable& var, SaveContext& sc) {
    switch (var.Type()) {
        case FsmVarType::Int:
            return var.Int();
        case FsmVarType::Float:
            return var.Float();
        case FsmVarType::Bool:
            return var.Bool();
        case FsmVarType::String:
            return var.String();
        case FsmVarType::Vector3:
            return Json::array({var.Vector().x, var.Vector().y, var.Vector().z});
        case FsmVarType::Object:
            // The path is tested first because a resource variable also received its loaded value,
            // which must not be written as a scene reference.
            if (!var.ResourcePath().empty())
                return Json{{"resource", var.ResourcePath()}, {"type", var.ResourceType()}};
            if (var.ObjectValue().GetKind() == Variant::Kind::Object)
                return detail::WriteRef(var.ObjectValue().AsObject(), sc);
            return nullptr;
        case FsmVarType::GameObject:
            return detail::WriteRef(var.GameObjectValue(), sc);
    }
    return nullptr;
}

// Creates one action from its registered factory and fills in the parameters given. Variable names
// are only recorded here; finalize checks that they resolve.
std::unique_ptr<FsmAction> ReadAction(const Json& j, FsmLoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an action must be a JSON object, got " + j.dump());
    const Json* type = Member(j, "type");
    if (!type || !type->is_string()) ctx.Fail("an action needs \"type\": \"ActionName\"");
    ctx.actionType = type->get<std::string>();
    const FsmActionInfo* info = FsmActionRegistry::Find(ctx.actionType);
    if (!info) ctx.Fail("unknown action type '" + ctx.actionType + "'");
    if (!info->factory) ctx.Fail("action type '" + ctx.actionType + "' cannot be made");
    auto a = info->factory();
    // Defaults must be set before the loop: parameters missing from the JSON keep them, and a
    // later Reset would wipe the values read.
    a->Reset();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type" || it.key() == "comment") continue;
        const FsmParamInfo* p = info->FindParam(it.key());
        if (!p) {
            std::vector<const FsmParamInfo*> all;
            info->CollectParams(all);
            std::string names;
            for (auto* q : all) names += (names.empty() ? "" : ", ") + q->name;
            ctx.Fail(info->name + " has no parameter '" + it.key() +
                     "' (it has: " + (names.empty() ? std::string("none") : names) + ")");
        }
        // Array parameters extend this name while reading, so a fault in the third element of
        // "points" is reported as "points[2]".
        ctx.param = p->name;
        p->read(a.get(), it.value(), ctx);
        ctx.param.clear();
    }
    return a;
}

// Checks only the shape. Target states may not have been read yet, so names are resolved later by
// CheckTransitions.
void ReadTransitions(const Json& j, std::vector<FsmTransition>& out, FsmLoadContext& ctx,
                     const char* what) {
    if (!j.is_object()) ctx.Fail(std::string(what) + " are written {\"Event\": \"State\", ...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_string())
            ctx.Fail(std::string(what) + " on '" + it.key() + "' must name a state");
        out.push_back(FsmTransition{it.key(), it->get<std::string>(), -1});
    }
}

}  // namespace

// Adds to vars without clearing it, so a name already present there counts as a second definition.
void ReadFsmVariables(const Json& j, FsmVariables& vars, FsmLoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("\"variables\" are written {\"Name\": {\"type\": \"int\", \"value\": 0}, ...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        const Json& decl = it.value();
        if (!decl.is_object())
            ctx.Fail("variable '" + name + "' must be {\"type\": …, \"value\": …}");
        OnlyMembers(decl, {"type", "value"}, ctx, ("variable '" + name + "'").c_str());
        const Json* t = Member(decl, "type");
        if (!t || !t->is_string()) ctx.Fail("variable '" + name + "' needs a \"type\"");
        auto type = ParseFsmVarType(t->get<std::string>());
        if (!type)
            ctx.Fail("variable '" + name + "' has unknown type '" + t->get<std::string>() +
                     "' (int, float, bool, string, vector3, object, gameObject)");
        if (vars.Find(name)) ctx.Fail("variable '" + name + "' is defined twice");
        FsmVariable& var = vars.Add(name, *type);
        // The value is optional; without it the variable keeps what Add gave it. The parameter
        // name is borrowed so that errors mention, for example, "variable Count".
        if (const Json* v = Member(decl, "value")) {
            ctx.param = "variable " + name;
            ReadVariableValue(*v, var, ctx);
            ctx.param.clear();
        }
    }
}

Json WriteFsmVariables(const FsmVariables& vars, SaveContext& sc) {
    Json out = Json::object();
    for (std::size_t i = 0; i < vars.Count(); ++i) {
        const FsmVariable& v = vars.At(i);
        out[v.Name()] =
            Json{{"type", FsmVarTypeName(v.Type())}, {"value", WriteVariableValue(v, sc)}};
    }
    return out;
}

// Fills the definition in one pass and finalizes it before returning, so callers get a fully
// checked definition or an error.
std::shared_ptr<FsmDefinition> FsmDefinition::Read(const Json& j, LoadContext& base, bool allowRefs,
                                                   std::string_view machineName) {
    FsmLoadContext ctx;
    ctx.base = &base;
    ctx.allowRefs = allowRefs;
    ctx.machine = machineName.empty() ? std::string("FSM") : std::string(machineName);
    if (!j.is_object()) ctx.Fail("a definition must be a JSON object");
    std::string name = "FSM";
    if (const Json* n = Member(j, "name")) {
        name = ReadName(*n, ctx, "\"name\"");
        // A name given by the caller wins in messages only: with machineName "Door" and "name":
        // "Lock", errors mention Door while Name() returns Lock.
        if (machineName.empty()) ctx.machine = name;
    }
    auto def = std::make_shared<FsmDefinition>(name, base.file);
    OnlyMembers(j, {"name", "startState", "events", "variables", "globalTransitions", "states"},
                ctx, "a definition");
    if (const Json* s = Member(j, "startState"))
        def->startState_ = ReadName(*s, ctx, "\"startState\"");
    if (const Json* ev = Member(j, "events")) {
        if (!ev->is_array()) ctx.Fail("\"events\" must be an array of names");
        for (const Json& e : *ev) def->DeclareEvent(ReadName(e, ctx, "an event"));
    }
    if (const Json* v = Member(j, "variables")) ReadFsmVariables(*v, def->variables_, ctx);
    if (const Json* g = Member(j, "globalTransitions"))
        ReadTransitions(*g, def->global_, ctx, "global transitions");
    const Json* states = Member(j, "states");
    if (states && !states->is_array()) ctx.Fail("\"states\" must be an array");
    if (states) {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const Json& sj = (*states)[i];
            // Clears the previous state's name, so an entry that fails before its own name is read
            // is not blamed on its neighbour.
            ctx.state.clear();
            if (!sj.is_object())
                ctx.Fail("state " + std::to_string(i + 1) + " must be a JSON object");
            const Json* n = Member(sj, "name");
            if (!n) ctx.Fail("state " + std::to_string(i + 1) + " has no \"name\"");
            ctx.state = ReadName(*n, ctx, "a state's \"name\"");
            OnlyMembers(sj, {"name", "actions", "transitions"}, ctx, "a state");
            FsmStateDef& st = def->AddState(ctx.state);
            if (const Json* acts = Member(sj, "actions")) {
                if (!acts->is_array()) ctx.Fail("\"actions\" must be an array");
                for (std::size_t k = 0; k < acts->size(); ++k) {
                    ctx.action = static_cast<int>(k);
                    // Likewise, an action that fails before its type is known must not be reported
                    // under the previous action's type.
                    ctx.actionType.clear();
                    st.actions_.push_back(ReadAction((*acts)[k], ctx));
                }
                ctx.action = -1;
            }
            if (const Json* tr = Member(sj, "transitions"))
                ReadTransitions(*tr, st.transitions_, ctx, "transitions");
        }
    }
    // Runs after all states are read, so the first state may lead to the third.
    def->finalize(ctx);
    return def;
}

// References are refused because the load context is local and gone on return; no scene loader
// would resolve them.
std::shared_ptr<FsmDefinition> FsmDefinition::Parse(std::string_view text,
                                                    const std::string& file) {
    LoadContext base;
    base.file = file;
    return Read(SceneData::Parse(text, file), base, false);
}

// Empty optional parts are left out, but "states" is always written. Transitions are saved by
// state name, since indices are recomputed on loading.
Json FsmDefinition::Write(SaveContext& sc) const {
    Json j = Json::object();
    j["name"] = name_;
    if (!startState_.empty()) j["startState"] = startState_;
    if (!events_.empty()) j["events"] = events_;
    if (variables_.Count() > 0) j["variables"] = WriteFsmVariables(variables_, sc);
    auto transitions = [](const std::vector<FsmTransition>& list) {
        Json t = Json::object();
        for (auto& x : list) t[x.event] = x.to;
        return t;
    };
    if (!global_.empty()) j["globalTransitions"] = transitions(global_);
    Json states = Json::array();
    for (auto& s : states_) {
        Json sj{{"name", s->name_}};
        Json acts = Json::array();
        for (auto& a : s->actions_) {
            const FsmActionInfo* info = FsmActionRegistry::Of(*a);
            Json aj{{"type", info->name}};
            std::vector<const FsmParamInfo*> params;
            info->CollectParams(params);
            // Every parameter is written, including those still at their defaults, so a saved
            // action does not depend on later default values.
            for (auto* p : params) aj[p->name] = p->write(a.get(), sc);
            acts.push_back(std::move(aj));
        }
        if (!acts.empty()) sj["actions"] = std::move(acts);
        if (!s->transitions_.empty()) sj["transitions"] = transitions(s->transitions_);
        states.push_back(std::move(sj));
    }
    j["states"] = std::move(states);
    return j;
}

// The text is read from file, while path is the resource name: "Fsm/door" appears in messages as
// "Fsm/door.fsm.json" and is remembered without the suffix.
std::shared_ptr<FsmDefinition> FsmDefinition::LoadFromFile(const std::string& path,
                                                           const std::filesystem::path& file) {
    auto def = Parse(Resources::ReadFile(file), path + ".fsm.json");
    def->resourcePath_ = path;
    return def;
}

std::shared_ptr<const FsmDefinition> FsmDefinition::LoadResource(const std::string& path) {
    return Resources::Load<FsmDefinition>(path);
}

}  // namespace Tolq::Engine
