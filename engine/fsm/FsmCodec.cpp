/*
 * Converts action parameters between JSON and their typed values. Read checks the form and fails
 * with a message that says where in the machine the bad value sits; Bind later turns stored
 * variable names into pointers to variables, and Write produces the form Read accepts. References
 * to scene objects are checked for form at once but looked up in a fixup, which writes into the
 * parameter through a pointer kept from Read. Composite values, such as event targets, hand their
 * parts to the codecs of those parts.
 */
#include "engine/fsm/FsmCodec.h"

#include <limits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/StateMachine.h"

namespace Tolq::Engine {

// Parts not set are left out. The action index counts from 0 but is shown from 1: index 0 of type
// Wait in state Open gives "state machine 'Door', state 'Open', action 1 'Wait'".
std::string FsmLoadContext::Where() const {
    std::string w = "state machine '" + machine + "'";
    if (!state.empty()) w += ", state '" + state + "'";
    if (action >= 0) w += ", action " + std::to_string(action + 1) + " '" + actionType + "'";
    if (!param.empty()) w += ", parameter '" + param + "'";
    return w;
}

// Always throws, so the readers below carry on after a failed check without an else or a return.
// With no base there is no file to name, and "<code>" takes its place.
void FsmLoadContext::Fail(const std::string& what) const {
    // The machine's state, action and parameter lead the message: they sit inside one field.
    throw SceneDataError({base ? base->file : std::string("<code>"), base ? base->objectPath : ""},
                         Where() + ": " + what);
}

// The machine's own variables come first, so a local hides a global of the same name. Never
// returns null: a missing name or a wrong type throws. Without a type, a variable of any type will
// do.
FsmVariable* FsmBinder::Resolve(const std::string& name, std::optional<FsmVarType> type) const {
    FsmVariable* v = locals ? locals->Find(name) : nullptr;
    bool global = false;
    if (!v) {
        v = FsmGlobals::Variables().Find(name);
        global = v != nullptr;
    }
    // With a load context the error names the machine, state and parameter; without one it is a
    // plain FsmError. The pointer return type only lets callers write "return fail(...)".
    auto fail = [&](const std::string& what) -> FsmVariable* {
        if (ctx) ctx->Fail(what);
        throw FsmError(what);
    };
    if (!v) {
        // A failed load of the globals can be the real cause of a missing name, so its error is
        // added to the message.
        std::string what = "no variable '" + name + "' in the machine or the globals";
        if (!FsmGlobals::LoadError().empty())
            what += " (globals failed to load: " + FsmGlobals::LoadError() + ")";
        return fail(what);
    }
    if (type && v->Type() != *type)
        return fail(std::string(global ? "global" : "variable") + " '" + name + "' is " +
                    FsmVarTypeName(v->Type()) + ", expected " + FsmVarTypeName(*type));
    return v;
}

namespace {
std::map<std::string, FsmResourceTypes::Loader, std::less<>>& ResourceLoaders() {
    static std::map<std::string, FsmResourceTypes::Loader, std::less<>> m;
    return m;
}
}  // namespace

// Registering a type name again replaces its loader.
void FsmResourceTypes::Register(std::string typeName, Loader loader) {
    ResourceLoaders()[std::move(typeName)] = loader;
}

// Both an unregistered type and a loader that finds nothing can give an empty Variant; known tells
// the two apart, so the caller can report the right one.
Variant FsmResourceTypes::Load(std::string_view typeName, const std::string& path, bool* known) {
    auto& m = ResourceLoaders();
    auto it = m.find(typeName);
    if (known) *known = it != m.end();
    if (it == m.end()) return {};
    return it->second(path);
}

// No conversion from other types: 0, 1 and "true" are refused.
void FsmParamCodec<bool>::Read(const Json& j, bool& v, FsmLoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + j.type_name());
    v = j.get<bool>();
}

void FsmParamCodec<std::int32_t>::Read(const Json& j, std::int32_t& v, FsmLoadContext& ctx) {
    // Goes by how the number is written: 2.0 is refused as a fraction although its value is whole.
    if (!j.is_number_integer()) {
        ctx.Fail(std::string("expected an integer, got ") +
                 (j.is_number() ? std::string("a fraction") : std::string(j.type_name())));
    }
    // Taken as 64 bits first, so the range check sees the number before it is narrowed: 3000000000
    // exceeds 2147483647 and fails instead of wrapping to a negative value.
    const auto wide = j.get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        ctx.Fail("integer " + j.dump() + " does not fit 32 bits");
    v = static_cast<std::int32_t>(wide);
}

void FsmParamCodec<float>::Read(const Json& j, float& v, FsmLoadContext& ctx) {
    // Whole numbers are accepted too: 2 reads as 2.0f.
    if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + j.type_name());
    v = j.get<float>();
}

void FsmParamCodec<std::string>::Read(const Json& j, std::string& v, FsmLoadContext& ctx) {
    // null stands for the empty string, and for event names too, as they are read through this
    // codec.
    if (j.is_null()) return v.clear();
    if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + j.type_name());
    v = j.get<std::string>();
}

void FsmParamCodec<FsmEventName>::Read(const Json& j, FsmEventName& v, FsmLoadContext& ctx) {
    std::string name;
    FsmParamCodec<std::string>::Read(j, name, ctx);
    v = name;
}

void FsmParamCodec<Vector3>::Read(const Json& j, Vector3& v, FsmLoadContext& ctx) {
    // The size is checked before any element is read; whole numbers count as numbers here as well.
    if (!j.is_array() || j.size() != 3) ctx.Fail("expected [x, y, z], got " + j.dump());
    for (std::size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected [x, y, z], got " + j.dump());
        v[static_cast<int>(i)] = j[i].get<float>();
    }
}

// Returns nullopt when j has no "var" member, so the caller can try its other forms. Once "var" is
// there, a mistake fails instead of falling through: {"var": ""} and {"var": "Speed", "x": 1} are
// both errors.
std::optional<std::string> ReadFsmVarName(const Json& j, FsmLoadContext& ctx) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("var");
    if (it == j.end()) return std::nullopt;
    if (!it->is_string() || it->get<std::string>().empty())
        ctx.Fail("\"var\" must name a variable, got " + it->dump());
    if (j.size() != 1) ctx.Fail("a variable is written {\"var\": \"Name\"} with nothing else");
    return it->get<std::string>();
}

namespace detail {
// Checks the form now and leaves the lookup to a fixup. What assign points at must therefore stay
// at the same address until the fixups have run, and typeName must outlive them too, since only
// the pointer is copied; the callers here pass literals.
void ReadFsmRef(const Json& j, FsmLoadContext& ctx, bool wantGameObject,
                std::function<void(Object*)> assign, const char* typeName,
                std::function<bool(Object*)> accepts) {
    if (!j.is_object()) ctx.Fail("expected {\"ref\": \"path/of/object\"}, got " + j.dump());
    std::int64_t id = 0;
    std::string path, component;
    // An integer "instance" takes precedence and "ref" is then not read; any other kind of
    // "instance" is ignored and "ref" is required.
    if (auto it = j.find("instance"); it != j.end() && it->is_number_integer()) {
        id = it->get<std::int64_t>();
    } else {
        auto r = j.find("ref");
        if (r == j.end() || !r->is_string())
            ctx.Fail("expected {\"ref\": \"path/of/object\"}, got " + j.dump());
        path = r->get<std::string>();
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string()) ctx.Fail("\"component\" must be a type name");
            component = c->get<std::string>();
        }
    }
    if (!ctx.allowRefs || !ctx.base)
        ctx.Fail(
            "references to scene objects need the definition to sit in a scene or prefab file");
    // Copied out now because the fixup runs after the context has moved on: the message must still
    // name the parameter that held the reference.
    const ContentPlace place{ctx.base->file, ctx.base->objectPath};
    const std::string where = ctx.Where();
    ctx.base->fixups.push_back([=](const RefResolver& r) {
        Object* o =
            id ? r.FindById(id) : ResolveRef(r, path, component, place, where, wantGameObject);
        if (!o) return;  // an outside object that is gone: an empty value
        // Tested before assign, so an object of the wrong type never reaches the parameter.
        if (!accepts(o))
            throw SceneDataError(place, where + ": '" + path + "' is not a " + typeName);
        assign(o);
    });
}
}  // namespace detail

// --- objects ------------------------------------------------------------------------------

void FsmParamCodec<FsmObject>::Read(const Json& j, FsmObject& v, FsmLoadContext& ctx) {
    // The forms are tried in order: null, variable, resource, then scene reference. The resource
    // form must come before the last, which would reject it for having no "ref".
    if (j.is_null()) return v.SetNone();
    if (auto name = ReadFsmVarName(j, ctx)) return v.SetVariableName(*name);
    if (j.is_object() && j.contains("resource")) {
        auto p = j.find("resource");
        auto t = j.find("type");
        if (!p->is_string() || t == j.end() || !t->is_string())
            ctx.Fail("a resource is written {\"resource\": \"Path\", \"type\": \"AudioClip\"}");
        bool known = false;
        Variant val = FsmResourceTypes::Load(t->get<std::string>(), p->get<std::string>(), &known);
        if (!known) ctx.Fail("unknown resource type '" + t->get<std::string>() + "'");
        if (val.IsEmpty())
            ctx.Fail("no " + t->get<std::string>() + " '" + p->get<std::string>() + "'");
        v = FsmObject();
        // The type and path are kept beside the loaded value, because Write needs them to save the
        // resource by name.
        v.SetConstant(std::move(val), t->get<std::string>(), p->get<std::string>());
        return;
    }
    v = FsmObject();
    // The fixup fills this very object, so v must not be moved between Read and the fixups.
    FsmObject* slot = &v;
    detail::ReadFsmRef(
        j, ctx, false, [slot](Object* o) { slot->SetConstant(Variant(o)); }, "object",
        [](Object*) { return true; });
}

Json FsmParamCodec<FsmObject>::Write(const FsmObject& v, SaveContext& sc) {
    if (v.IsNone()) return nullptr;
    if (v.UsesVariable()) return Json{{"var", v.VariableName()}};
    // Comes before the constant is looked at: a loaded resource goes back as its path and type,
    // not as a reference to a scene object.
    if (!v.ResourcePath().empty())
        return Json{{"resource", v.ResourcePath()}, {"type", v.ResourceType()}};
    const Variant& c = v.Constant();
    if (c.GetKind() == Variant::Kind::Object) return detail::WriteRef(c.AsObject(), sc);
    return nullptr;
}

void FsmParamCodec<FsmObject>::Bind(FsmObject& v, FsmBinder& b) {
    // Constants and none have nothing to bind. A variable of another type than Object makes
    // Resolve throw.
    if (v.UsesVariable()) v.BindVariable(b.Resolve(v.VariableName(), FsmVarType::Object));
}

FsmGameObject::FsmGameObject(GameObject* go) : value_(go) {}

// While bound, writes to the variable itself, so its other users see the change. Otherwise the
// parameter's own constant is replaced, and it stops being none even when go is null.
void FsmGameObject::SetValue(GameObject* go) {
    if (var_) {
        var_->SetGameObjectValue(go);
    } else {
        value_ = go;
        none_ = false;
    }
}

void FsmParamCodec<FsmGameObject>::Read(const Json& j, FsmGameObject& v, FsmLoadContext& ctx) {
    if (j.is_null()) return v.SetNone();
    if (auto name = ReadFsmVarName(j, ctx)) return v.SetVariableName(*name);
    v = FsmGameObject();
    // Taken after the reset above, so the fixup writes into the value that v now holds. If the
    // fixup finds no object, the fresh empty slot stays.
    ObjectRef<GameObject>* slot = &v.ConstantSlot();
    detail::ReadFsmRef(
        j, ctx, true, [slot](Object* o) { *slot = dynamic_cast<GameObject*>(o); }, "game object",
        [](Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; });
}

Json FsmParamCodec<FsmGameObject>::Write(const FsmGameObject& v, SaveContext& sc) {
    if (v.IsNone()) return nullptr;
    if (v.UsesVariable()) return Json{{"var", v.VariableName()}};
    return detail::WriteRef(v.ConstantSlot().Get(), sc);
}

void FsmParamCodec<FsmGameObject>::Bind(FsmGameObject& v, FsmBinder& b) {
    if (v.UsesVariable()) v.BindVariable(b.Resolve(v.VariableName(), FsmVarType::GameObject));
}

// The owner is taken from the machine passed in at each call and never stored, so a copy of the
// parameter in another machine resolves to that machine's object.
GameObject* FsmOwnerDefault::Resolve(const Fsm& fsm) const {
    return useOwner_ ? fsm.gameObject() : other_.Value();
}

void FsmParamCodec<FsmOwnerDefault>::Read(const Json& j, FsmOwnerDefault& v, FsmLoadContext& ctx) {
    if (j.is_string()) {
        if (j.get<std::string>() != "owner")
            ctx.Fail("expected \"owner\", {\"ref\": ...} or {\"var\": ...}, got " + j.dump());
        v = FsmOwnerDefault();
        return;
    }
    // Switches away from the owner before reading, so null means no object at all, not the owner.
    v = FsmOwnerDefault(FsmGameObject());
    FsmParamCodec<FsmGameObject>::Read(j, v.Other(), ctx);
}

Json FsmParamCodec<FsmOwnerDefault>::Write(const FsmOwnerDefault& v, SaveContext& sc) {
    if (v.UsesOwner()) return "owner";
    return FsmParamCodec<FsmGameObject>::Write(v.Other(), sc);
}

void FsmParamCodec<FsmOwnerDefault>::Bind(FsmOwnerDefault& v, FsmBinder& b) {
    // With the owner in use there is no variable to look up.
    if (!v.UsesOwner()) FsmParamCodec<FsmGameObject>::Bind(v.Other(), b);
}

// --- event targets ------------------------------------------------------------------------

void FsmParamCodec<FsmEventTarget>::Read(const Json& j, FsmEventTarget& v, FsmLoadContext& ctx) {
    // Starts from a fresh target, so members the JSON leaves out do not keep values from an
    // earlier read.
    v = FsmEventTarget();
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        // Any other string drops through to the failure at the end.
        if (s == "self") return;
        if (s == "broadcast") return void(v = FsmEventTarget::Broadcast());
    } else if (j.is_object()) {
        // Tested before "object", so the two cannot be mixed: {"broadcast": true, "object":
        // "owner"} fails with unknown member 'object'. A false value is refused rather than read
        // as some other kind of target.
        if (auto b = j.find("broadcast"); b != j.end()) {
            if (!b->is_boolean() || !b->get<bool>()) ctx.Fail("\"broadcast\" must be true");
            bool exclude = false;
            if (auto e = j.find("excludeSelf"); e != j.end())
                FsmParamCodec<bool>::Read(*e, exclude, ctx);
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "broadcast" && it.key() != "excludeSelf")
                    ctx.Fail("unknown member '" + it.key() + "' of a broadcast target");
            v = FsmEventTarget::Broadcast(exclude);
            return;
        }
        if (auto o = j.find("object"); o != j.end()) {
            v.kind = FsmEventTarget::Kind::Object;
            FsmParamCodec<FsmOwnerDefault>::Read(*o, v.object, ctx);
            if (auto m = j.find("machine"); m != j.end())
                FsmParamCodec<FsmString>::Read(*m, v.machine, ctx);
            // Strict about extra members, so a misspelt "machine" is reported instead of being
            // dropped without notice.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "object" && it.key() != "machine")
                    ctx.Fail("unknown member '" + it.key() + "' of an event target");
            return;
        }
    }
    ctx.Fail(
        "expected \"self\", \"broadcast\", {\"broadcast\": true, \"excludeSelf\": …} or "
        "{\"object\": …, \"machine\": \"Name\"}, got " +
        j.dump());
}

Json FsmParamCodec<FsmEventTarget>::Write(const FsmEventTarget& v, SaveContext& sc) {
    switch (v.kind) {
        case FsmEventTarget::Kind::Self:
            return "self";
        case FsmEventTarget::Kind::Broadcast:
            // Uses the short form when nothing is excluded; the object form is needed only to
            // carry excludeSelf.
            if (!v.excludeSelf) return "broadcast";
            return Json{{"broadcast", true}, {"excludeSelf", true}};
        case FsmEventTarget::Kind::Object: {
            Json j{{"object", FsmParamCodec<FsmOwnerDefault>::Write(v.object, sc)}};
            // A constant empty machine name is left out, which Read takes as the default. A
            // variable is written even when the constant beside it is empty, or its name would be
            // lost.
            if (v.machine.UsesVariable() || !v.machine.Constant().empty())
                j["machine"] = FsmParamCodec<FsmString>::Write(v.machine, sc);
            return j;
        }
    }
    return "self";
}

// Binds both parts whatever the kind is; a part that uses no variable needs no lookup.
void FsmParamCodec<FsmEventTarget>::Bind(FsmEventTarget& v, FsmBinder& b) {
    FsmParamCodec<FsmOwnerDefault>::Bind(v.object, b);
    FsmParamCodec<FsmString>::Bind(v.machine, b);
}

// --- any ----------------------------------------------------------------------------------

void FsmParamCodec<FsmAny>::Read(const Json& j, FsmAny& v, FsmLoadContext& ctx) {
    v = FsmAny();
    if (j.is_null()) return v.SetNone();
    if (auto name = ReadFsmVarName(j, ctx)) return v.SetVariableName(*name);
    if (j.is_boolean()) return v.SetConstant(Variant(j.get<bool>()));
    // Must come before the general number test, which integers pass as well: 3 becomes an Int32
    // and 3.5 a Float. Going through the integer codec adds its 32-bit range check.
    if (j.is_number_integer()) {
        std::int32_t i = 0;
        FsmParamCodec<std::int32_t>::Read(j, i, ctx);
        return v.SetConstant(Variant(i));
    }
    if (j.is_number()) return v.SetConstant(Variant(j.get<float>()));
    if (j.is_string()) return v.SetConstant(Variant(j.get<std::string>()));
    // Variables were handled above, so an object here must be a scene reference; the resource form
    // is not accepted for this type.
    if (j.is_object()) {
        FsmAny* slot = &v;
        detail::ReadFsmRef(
            j, ctx, false, [slot](Object* o) { slot->SetConstant(Variant(o)); }, "object",
            [](Object*) { return true; });
        return;
    }
    ctx.Fail("expected a boolean, a number, a string, {\"ref\": …} or {\"var\": …}, got " +
             j.dump());
}

// Each kind is written as its own JSON type, so Read restores the same kind. Kinds that Read
// cannot produce are written as null.
Json FsmParamCodec<FsmAny>::Write(const FsmAny& v, SaveContext& sc) {
    if (v.IsNone()) return nullptr;
    if (v.UsesVariable()) return Json{{"var", v.VariableName()}};
    const Variant& c = v.Constant();
    switch (c.GetKind()) {
        case Variant::Kind::Bool:
            return c.AsBool();
        case Variant::Kind::Int32:
            return c.AsInt();
        case Variant::Kind::Float:
            return c.AsFloat();
        case Variant::Kind::String:
            return c.AsString();
        case Variant::Kind::Object:
            return detail::WriteRef(c.AsObject(), sc);
        default:
            return nullptr;
    }
}

void FsmParamCodec<FsmAny>::Bind(FsmAny& v, FsmBinder& b) {
    // No type is asked for, since this parameter may hold any kind; the name must still exist.
    if (v.UsesVariable()) v.BindVariable(b.Resolve(v.VariableName(), std::nullopt));
}

}  // namespace Tolq::Engine
