#pragma once
// Field codecs: how a serialised field of a component is read from and written to scene data.
// Add a codec for a new field type by specialising FieldCodec<T> (see docs/content.md).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

using Json = nlohmann::json;
class GameObject;
class Component;

// A broken scene, prefab, state machine or asset.
class SceneDataError : public ContentError {
public:
    using ContentError::ContentError;
};

// Resolves "ref" paths inside the file being loaded.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* FindObject(const std::string& path) const = 0;
    virtual Object* FindById(std::int64_t instanceId) const = 0;
};

struct LoadContext {
    std::string file;                 // resource or file path, for messages
    std::string objectPath;           // path of the object being read
    std::string field;                // field being read
    const Json* component = nullptr;  // the component whose fields are read, for sibling fields
    std::vector<std::function<void(const RefResolver&)>> fixups;  // run once the tree exists

    [[noreturn]] void Fail(const std::string& what) const;
};

struct SaveContext {
    const GameObject* root = nullptr;  // references inside this tree are written as paths
};

template <class T, class Enable = void>
struct FieldCodec;  // specialise: static void Read(const Json&, T&, LoadContext&); static Json
                    // Write(const T&, SaveContext&);

namespace detail {
template <class T>
T ReadNumber(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_number()) ctx.Fail(std::string("expected ") + what + ", got " + j.type_name());
    if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) ctx.Fail(std::string("expected ") + what + ", got a fraction");
    }
    return j.get<T>();
}
float ReadFloatAt(const Json& j, std::size_t i, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + j.type_name());
        v = j.get<bool>();
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        v = detail::ReadNumber<T>(j, ctx, std::is_integral_v<T> ? "an integer" : "a number");
    }
    static Json Write(const T& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        v = static_cast<T>(detail::ReadNumber<std::int64_t>(j, ctx, "an enumeration number"));
    }
    static Json Write(const T& v, SaveContext&) { return static_cast<std::int64_t>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + j.type_name());
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <int N>
struct VecCodec {
    template <class V>
    static void Read(const Json& j, V& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N)
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) v[i] = detail::ReadFloatAt(j, static_cast<std::size_t>(i), ctx);
    }
    template <class V>
    static Json Write(const V& v, SaveContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<Vector2> : VecCodec<2> {};
template <>
struct FieldCodec<Vector3> : VecCodec<3> {};
template <>
struct FieldCodec<Vector4> : VecCodec<4> {};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& q, LoadContext& ctx);
    static Json Write(const Quaternion& q, SaveContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& c, LoadContext& ctx);
    static Json Write(const Color& c, SaveContext&);
};

template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& r, LoadContext& ctx);
    static Json Write(const Rect& r, SaveContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + j.type_name());
        v.clear();
        v.reserve(j.size());
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            v.emplace_back();
            FieldCodec<T>::Read(j[i], v.back(), ctx);
        }
        ctx.field = field;
    }
    static Json Write(const std::vector<T>& v, SaveContext& sc) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, sc));
        return a;
    }
};

// References to objects and components of the same file: {"ref": "Box/Btn", "component": "Type"}.
// null or a missing member is an empty reference.
namespace detail {
// place: the file, object and field holding the reference; context: what is being read beside
// the field (a state machine's state and action), for messages.
Object* ResolveRef(const RefResolver& r, const std::string& path, const std::string& component,
                   const ContentPlace& place, const std::string& context, bool wantGameObject);
Json WriteRef(const Object* target, SaveContext& sc);
// The object's components when o is a GameObject, else o itself.
void CandidatesOf(Object* o, std::vector<Object*>& out);
void ParseRef(const Json& j, LoadContext& ctx, std::string& path, std::string& component,
              std::int64_t& id);
}  // namespace detail

template <class T>
struct FieldCodec<ObjectRef<T>> {
    static void Read(const Json& j, ObjectRef<T>& v, LoadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        std::string path, component;
        std::int64_t id = 0;
        detail::ParseRef(j, ctx, path, component, id);
        ctx.fixups.push_back([&v, path, component, id, file = ctx.file, obj = ctx.objectPath,
                              field = ctx.field](const RefResolver& r) {
            Object* o = id ? r.FindById(id)
                           : detail::ResolveRef(r, path, component, {file, obj, field}, {},
                                                std::is_same_v<T, GameObject>);
            T* t = dynamic_cast<T*>(o);
            if (o && !t) {
                std::vector<Object*> cands;
                detail::CandidatesOf(o, cands);
                for (Object* c : cands)
                    if ((t = dynamic_cast<T*>(c))) break;
            }
            if (o && !t)
                throw SceneDataError({file, obj, field},
                                     "'" + path + "' is not of the referenced type");
            v = t;
        });
    }
    static Json Write(const ObjectRef<T>& v, SaveContext& sc) {
        return detail::WriteRef(v.Get(), sc);
    }
};

// Resources by path: any T with static std::shared_ptr<T> LoadResource(const std::string& path)
// and a member ResourcePath().
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::void_t<decltype(T::LoadResource(std::string()))>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource path");
        try {
            v = T::LoadResource(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
        if (!v) ctx.Fail("no resource '" + j.get<std::string>() + "'");
    }
    static Json Write(const std::shared_ptr<T>& v, SaveContext&) {
        // A resource made in code has no path to write; it reads back as empty.
        return v && !v->ResourcePath().empty() ? Json(v->ResourcePath()) : Json(nullptr);
    }
};

}  // namespace Tolq::Engine
