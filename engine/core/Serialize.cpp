/*
 * Implements the non-template codecs and both halves of reference handling. On load, ParseRef only
 * splits the JSON into a path and component name or an id, and ResolveRef finds the target once
 * the tree exists; on save, WriteRef picks between a path and an id. Bad data ends in a
 * SceneDataError carrying file, object and field.
 */
#include "engine/core/Serialize.h"

#include <charconv>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

void LoadContext::Fail(const std::string& what) const {
    throw SceneDataError({file, objectPath, field}, what);
}

std::unordered_map<std::int64_t, ObjectRef<Object>>& OutsideRefs();

namespace detail {
// The caller must have checked that j is an array longer than i.
float ReadFloatAt(const Json& j, std::size_t i, LoadContext& ctx) {
    if (!j[i].is_number()) ctx.Fail("element " + std::to_string(i) + " is not a number");
    return j[i].get<float>();
}

void ParseRef(const Json& j, LoadContext& ctx, std::string& path, std::string& component,
              std::int64_t& id) {
    if (!j.is_object()) ctx.Fail(R"(expected a reference {"ref": "path"})");
    // An integer "instance" wins over "ref" and leaves path and component empty. The caller takes
    // id 0 to mean a path.
    if (auto it = j.find("instance"); it != j.end() && it->is_number_integer()) {
        id = it->get<std::int64_t>();
        return;
    }
    auto r = j.find("ref");
    if (r == j.end() || !r->is_string()) ctx.Fail(R"(a reference needs "ref": "path/of/object")");
    path = r->get<std::string>();
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) ctx.Fail("\"component\" must be a type name");
        component = c->get<std::string>();
    }
}

// Throws when the object or the named component is missing, rather than returning null.
Object* ResolveRef(const RefResolver& r, const std::string& path, const std::string& component,
                   const ContentPlace& place, const std::string& context, bool wantGameObject) {
    GameObject* go = r.FindObject(path);
    auto fail = [&](const std::string& what) -> Object* {
        throw SceneDataError(place, context.empty() ? what : context + ": " + what);
    };
    if (!go) return fail("no object at '" + path + "'");
    if (wantGameObject && component.empty()) return go;
    if (component.empty()) return go;  // the caller picks the component of its field's type
    if (component == "Transform" || component == "RectTransform") return go->transform();
    // An exact type name wins over a derived type, wherever they stand in the list: with [Derived,
    // Base], asking for Base gives the second. Only when that fails are base types followed up.
    for (auto& c : go->components())
        if (c->TypeName() == component) return c.get();
    const TypeInfo* want = ComponentRegistry::Find(component);
    if (want) {
        for (auto& c : go->components())
            for (const TypeInfo* t = ComponentRegistry::Of(*c); t; t = t->BaseInfo())
                if (t == want) return c.get();
    }
    return fail("object '" + path + "' has no component " + component);
}

// Offers the other side of an object: its components, or for a component the object that holds it.
// A reference to a component can so fill a GameObject field.
void CandidatesOf(Object* o, std::vector<Object*>& out) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (auto& c : go->components()) out.push_back(c.get());
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        out.push_back(c->gameObject());
    }
}

Json WriteRef(const Object* target, SaveContext& sc) {
    if (!target) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    const Component* comp = dynamic_cast<const Component*>(target);
    if (comp) go = comp->gameObject();
    // With no root set, or a target that is neither object nor component, the id form below is
    // used.
    if (go && sc.root && go->IsChildOf(sc.root)) {
        Json j = {{"ref", go->PathFrom(sc.root)}};
        if (comp) j["component"] = std::string(comp->TypeName());
        return j;
    }
    // Outside the tree being copied: keep pointing at the same object.
    OutsideRefs()[target->InstanceId()] = const_cast<Object*>(target);
    return Json{{"instance", target->InstanceId()}};
}
}  // namespace detail

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& q, LoadContext& ctx) {
    if (j.is_number()) {
        // A lone number turns about z: 90 reads as [0, 0, 90].
        q = EulerDegrees({0, 0, j.get<float>()});
        return;
    }
    Vector3 e{};
    VecCodec<3>::Read(j, e, ctx);
    q = EulerDegrees(e);
}

Json FieldCodec<Quaternion>::Write(const Quaternion& q, SaveContext& sc) {
    return VecCodec<3>::Write(ToEulerDegrees(q), sc);
}

void FieldCodec<Color>::Read(const Json& j, Color& c, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) ctx.Fail("a colour string is #RRGGBB or #RRGGBBAA");
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255, or about 1, 0.5, 0, 1.
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            auto r = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v[i], 16);
            // from_chars stops without an error at a bad second digit, so "1G" would pass as 1 if
            // the end position were not checked.
            if (r.ec != std::errc() || r.ptr != s.data() + 2 * i + 2)
                ctx.Fail("bad hexadecimal in colour '" + s + "'");
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected [r, g, b] or [r, g, b, a]");
    c.r = detail::ReadFloatAt(j, 0, ctx);
    c.g = detail::ReadFloatAt(j, 1, ctx);
    c.b = detail::ReadFloatAt(j, 2, ctx);
    c.a = j.size() == 4 ? detail::ReadFloatAt(j, 3, ctx) : 1.0f;
}

Json FieldCodec<Color>::Write(const Color& c, SaveContext&) {
    return Json::array({c.r, c.g, c.b, c.a});
}

void FieldCodec<Rect>::Read(const Json& j, Rect& r, LoadContext& ctx) {
    // Borrows the four-number codec; z and w carry width and height.
    Vector4 v{};
    VecCodec<4>::Read(j, v, ctx);
    r = {v.x, v.y, v.z, v.w};
}

Json FieldCodec<Rect>::Write(const Rect& r, SaveContext&) {
    return Json::array({r.x, r.y, r.width, r.height});
}

}  // namespace Tolq::Engine
