#pragma once
// How action parameters are read from and written to definition JSON, and how parameters that
// name variables are bound to them. Specialise FsmParamCodec<T> for a new parameter type.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/fsm/FsmParams.h"

namespace Tolq::Engine {

// Where a definition is being read, for error messages: file, object, machine, state, action,
// parameter. References to scene objects are only possible when the definition sits in a scene
// or prefab file (base->fixups resolve them once the tree exists).
struct FsmLoadContext {
    LoadContext* base = nullptr;
    bool allowRefs = false;
    std::string machine;
    std::string state;
    int action = -1;
    std::string actionType;
    std::string param;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

// Resolves variable names: the machine's own variables first, then the project's globals.
// With a load context, a missing or mistyped variable is a load error; without one, FsmError.
struct FsmBinder {
    FsmVariables* locals = nullptr;
    const FsmLoadContext* ctx = nullptr;
    // Any kind when type is empty.
    FsmVariable* Resolve(const std::string& name, std::optional<FsmVarType> type) const;
};

// Object values that are resources ({"resource": "Audio/ding", "type": "AudioClip"}): the layer
// owning the resource type registers how to load one.
class FsmResourceTypes {
public:
    using Loader = Variant (*)(const std::string& path);
    static void Register(std::string typeName, Loader loader);
    // Empty when the type is unknown or the resource missing; unknown types set *known = false.
    static Variant Load(std::string_view typeName, const std::string& path, bool* known);
};

template <class T, class Enable = void>
struct FsmParamCodec;  // static void Read(const Json&, T&, FsmLoadContext&);
                       // static Json Write(const T&, SaveContext&);
                       // static void Bind(T&, FsmBinder&);

template <>
struct FsmParamCodec<bool> {
    static void Read(const Json& j, bool& v, FsmLoadContext& ctx);
    static Json Write(const bool& v, SaveContext&) { return v; }
    static void Bind(bool&, FsmBinder&) {}
};
template <>
struct FsmParamCodec<std::int32_t> {
    static void Read(const Json& j, std::int32_t& v, FsmLoadContext& ctx);
    static Json Write(const std::int32_t& v, SaveContext&) { return v; }
    static void Bind(std::int32_t&, FsmBinder&) {}
};
template <>
struct FsmParamCodec<float> {
    static void Read(const Json& j, float& v, FsmLoadContext& ctx);
    static Json Write(const float& v, SaveContext&) { return v; }
    static void Bind(float&, FsmBinder&) {}
};
template <>
struct FsmParamCodec<std::string> {
    static void Read(const Json& j, std::string& v, FsmLoadContext& ctx);
    static Json Write(const std::string& v, SaveContext&) { return v; }
    static void Bind(std::string&, FsmBinder&) {}
};
template <>
struct FsmParamCodec<FsmEventName> {
    static void Read(const Json& j, FsmEventName& v, FsmLoadContext& ctx);
    static Json Write(const FsmEventName& v, SaveContext&) { return v.str(); }
    static void Bind(FsmEventName&, FsmBinder&) {}
};
template <>
struct FsmParamCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, FsmLoadContext& ctx);
    static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
    static void Bind(Vector3&, FsmBinder&) {}
};

// {"var": "name"} → the name; any other JSON → nothing. A malformed {"var": …} is an error.
std::optional<std::string> ReadFsmVarName(const Json& j, FsmLoadContext& ctx);

// Parameters that may name a variable.
template <class T, FsmVarType K>
struct FsmParamCodec<FsmValue<T, K>> {
    static void Read(const Json& j, FsmValue<T, K>& v, FsmLoadContext& ctx) {
        if (j.is_null()) return v.SetNone();
        if (auto name = ReadFsmVarName(j, ctx)) return v.SetVariableName(*name);
        T c{};
        FsmParamCodec<T>::Read(j, c, ctx);
        v = FsmValue<T, K>(std::move(c));
    }
    static Json Write(const FsmValue<T, K>& v, SaveContext& sc) {
        if (v.IsNone()) return nullptr;
        if (v.UsesVariable()) return Json{{"var", v.VariableName()}};
        return FsmParamCodec<T>::Write(v.Constant(), sc);
    }
    static void Bind(FsmValue<T, K>& v, FsmBinder& b) {
        if (v.UsesVariable()) v.BindVariable(b.Resolve(v.VariableName(), K));
    }
};

template <>
struct FsmParamCodec<FsmObject> {
    static void Read(const Json& j, FsmObject& v, FsmLoadContext& ctx);
    static Json Write(const FsmObject& v, SaveContext& sc);
    static void Bind(FsmObject& v, FsmBinder& b);
};
template <>
struct FsmParamCodec<FsmGameObject> {
    static void Read(const Json& j, FsmGameObject& v, FsmLoadContext& ctx);
    static Json Write(const FsmGameObject& v, SaveContext& sc);
    static void Bind(FsmGameObject& v, FsmBinder& b);
};
template <>
struct FsmParamCodec<FsmOwnerDefault> {
    static void Read(const Json& j, FsmOwnerDefault& v, FsmLoadContext& ctx);
    static Json Write(const FsmOwnerDefault& v, SaveContext& sc);
    static void Bind(FsmOwnerDefault& v, FsmBinder& b);
};
template <>
struct FsmParamCodec<FsmEventTarget> {
    static void Read(const Json& j, FsmEventTarget& v, FsmLoadContext& ctx);
    static Json Write(const FsmEventTarget& v, SaveContext& sc);
    static void Bind(FsmEventTarget& v, FsmBinder& b);
};
template <>
struct FsmParamCodec<FsmAny> {
    static void Read(const Json& j, FsmAny& v, FsmLoadContext& ctx);
    static Json Write(const FsmAny& v, SaveContext& sc);
    static void Bind(FsmAny& v, FsmBinder& b);
};

template <class T>
struct FsmParamCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FsmLoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + j.type_name());
        v.clear();
        v.reserve(j.size());
        const std::string param = ctx.param;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.param = param + "[" + std::to_string(i) + "]";
            v.emplace_back();
            FsmParamCodec<T>::Read(j[i], v.back(), ctx);
        }
        ctx.param = param;
    }
    static Json Write(const std::vector<T>& v, SaveContext& sc) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FsmParamCodec<T>::Write(e, sc));
        return a;
    }
    static void Bind(std::vector<T>& v, FsmBinder& b) {
        for (auto& e : v) FsmParamCodec<T>::Bind(e, b);
    }
};

// A reference to a component or object of the same scene file: {"ref": "Path", "component": "T"}.
namespace detail {
void ReadFsmRef(const Json& j, FsmLoadContext& ctx, bool wantGameObject,
                std::function<void(Object*)> assign, const char* typeName,
                std::function<bool(Object*)> accepts);
}
template <class T>
struct FsmParamCodec<ObjectRef<T>> {
    static void Read(const Json& j, ObjectRef<T>& v, FsmLoadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        ObjectRef<T>* slot = &v;
        detail::ReadFsmRef(
            j, ctx, std::is_same_v<T, GameObject>,
            [slot](Object* o) {
                T* t = dynamic_cast<T*>(o);
                if (!t) {
                    std::vector<Object*> cands;
                    detail::CandidatesOf(o, cands);
                    for (Object* c : cands)
                        if ((t = dynamic_cast<T*>(c))) break;
                }
                *slot = t;
            },
            typeid(T).name(),
            [](Object* o) {
                if (dynamic_cast<T*>(o)) return true;
                std::vector<Object*> cands;
                detail::CandidatesOf(o, cands);
                for (Object* c : cands)
                    if (dynamic_cast<T*>(c)) return true;
                return false;
            });
    }
    static Json Write(const ObjectRef<T>& v, SaveContext& sc) {
        return detail::WriteRef(v.Get(), sc);
    }
    static void Bind(ObjectRef<T>&, FsmBinder&) {}
};

// Enumerations are written by name; specialise FsmEnumNames<E> with
//   static constexpr std::array<std::pair<std::string_view, E>, N> kNames{...};
template <class E>
struct FsmEnumNames;

template <class E>
struct FsmParamCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, FsmLoadContext& ctx) {
        std::string all;
        if (j.is_string()) {
            for (auto& [n, e] : FsmEnumNames<E>::kNames)
                if (n == j.get<std::string>()) return void(v = e);
        }
        for (auto& [n, e] : FsmEnumNames<E>::kNames)
            all += (all.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        ctx.Fail("expected one of " + all + ", got " + j.dump());
    }
    static Json Write(const E& v, SaveContext&) {
        for (auto& [n, e] : FsmEnumNames<E>::kNames)
            if (e == v) return std::string(n);
        return nullptr;
    }
    static void Bind(E&, FsmBinder&) {}
};

}  // namespace Tolq::Engine
