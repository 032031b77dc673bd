#pragma once
// Typed state-machine variables: a machine's own, and the project's globals loaded from
// "Fsm/globals". Actions hold pointers to them, so a variable never moves once made.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class GameObject;

// Misuse of a machine from code (wrong variable kind, unknown state); load errors are
// SceneDataError instead.
class FsmError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FsmVarType : std::uint8_t { Int, Float, Bool, String, Vector3, Object, GameObject };

const char* FsmVarTypeName(FsmVarType t);
std::optional<FsmVarType> ParseFsmVarType(std::string_view name);

class FsmVariable {
public:
    FsmVariable(std::string_view name, FsmVarType type);

    const std::string& Name() const { return *name_; }
    FsmVarType Type() const { return type_; }

    // Typed access; the wrong kind throws FsmError naming the variable.
    std::int32_t Int() const { return check(FsmVarType::Int), i_; }
    void SetInt(std::int32_t v) { check(FsmVarType::Int), i_ = v; }
    float Float() const { return check(FsmVarType::Float), f_; }
    void SetFloat(float v) { check(FsmVarType::Float), f_ = v; }
    bool Bool() const { return check(FsmVarType::Bool), b_; }
    void SetBool(bool v) { check(FsmVarType::Bool), b_ = v; }
    const std::string& String() const { return check(FsmVarType::String), rest_->s; }
    void SetString(std::string_view v) { check(FsmVarType::String), rest_->s.assign(v); }
    const Vector3& Vector() const { return check(FsmVarType::Vector3), v_; }
    void SetVector(const Vector3& v) { check(FsmVarType::Vector3), v_ = v; }
    // Object variables hold an object handle or a shared resource (a clip, a sprite).
    const Variant& ObjectValue() const { return check(FsmVarType::Object), rest_->o; }
    void SetObjectValue(Variant v);
    GameObject* GameObjectValue() const { return check(FsmVarType::GameObject), go_.Get(); }
    void SetGameObjectValue(GameObject* go);

    // The value boxed, whatever the kind (a vector as a shared Vector3 record).
    Variant Boxed() const;
    // Copies the value of a variable of the same kind.
    void CopyValueFrom(const FsmVariable& other);

    // Where an object value came from, when it is a resource (written back on save).
    const std::string& ResourceType() const { return rest_ ? rest_->resType : kNoText; }
    const std::string& ResourcePath() const { return rest_ ? rest_->resPath : kNoText; }
    void SetResource(std::string type, std::string path, Variant value);

    // Typed access for parameters.
    template <class T>
    const T& Ref() const;
    template <class T>
    void Set(const T& v);

private:
    void check(FsmVarType want) const {
        if (type_ != want) mismatch(want);
    }
    [[noreturn]] void mismatch(FsmVarType want) const;

    // The kind and the plain values first: what actions read every frame shares one line.
    FsmVarType type_;
    bool b_ = false;
    std::int32_t i_ = 0;
    float f_ = 0;
    Vector3 v_{0, 0, 0};
    ObjectRef<GameObject> go_;
    // Read only by string and object variables, on the heap so the others stay a line or less.
    struct Rest {
        std::string s;
        Variant o;
        std::string resType, resPath;
    };
    std::unique_ptr<Rest> rest_;
    const std::string* name_;  // the one stored copy
    static inline const std::string kNoText;
};

template <>
inline const std::int32_t& FsmVariable::Ref<std::int32_t>() const {
    return check(FsmVarType::Int), i_;
}
template <>
inline const float& FsmVariable::Ref<float>() const {
    return check(FsmVarType::Float), f_;
}
template <>
inline const bool& FsmVariable::Ref<bool>() const {
    return check(FsmVarType::Bool), b_;
}
template <>
inline const std::string& FsmVariable::Ref<std::string>() const {
    return check(FsmVarType::String), rest_->s;
}
template <>
inline const Vector3& FsmVariable::Ref<Vector3>() const {
    return check(FsmVarType::Vector3), v_;
}
template <>
inline void FsmVariable::Set<std::int32_t>(const std::int32_t& v) {
    SetInt(v);
}
template <>
inline void FsmVariable::Set<float>(const float& v) {
    SetFloat(v);
}
template <>
inline void FsmVariable::Set<bool>(const bool& v) {
    SetBool(v);
}
template <>
inline void FsmVariable::Set<std::string>(const std::string& v) {
    SetString(v);
}
template <>
inline void FsmVariable::Set<Vector3>(const Vector3& v) {
    SetVector(v);
}

class FsmVariables {
public:
    FsmVariables() = default;
    ~FsmVariables();
    FsmVariables(const FsmVariables&) = delete;
    FsmVariables& operator=(const FsmVariables&) = delete;

    // A new variable; a second one of the same name throws FsmError.
    FsmVariable& Add(std::string name, FsmVarType type);
    FsmVariable* Find(std::string_view name);
    const FsmVariable* Find(std::string_view name) const;
    std::size_t Count() const { return vars_.size(); }
    FsmVariable& At(std::size_t i) { return *vars_[i]; }
    const FsmVariable& At(std::size_t i) const { return *vars_[i]; }
    // Fresh copies of every variable of another set, values included, side by side in one block
    // (a running machine's variables sit together instead of all over the heap): `storage` when
    // given (StorageFor(other) bytes aligned to kStorageAlign, kept alive until Clear()), else a
    // block of its own.
    void CopyFrom(const FsmVariables& other, void* storage = nullptr);
    static std::size_t StorageFor(const FsmVariables& other) {
        return other.vars_.size() * sizeof(FsmVariable);
    }
    static constexpr std::size_t kStorageAlign = alignof(FsmVariable);
    // Drops every variable.
    void Clear();

private:
    std::vector<FsmVariable*> vars_;
    FsmVariable* block_ = nullptr;  // CopyFrom's copies
    std::size_t blockCount_ = 0;
    bool ownsBlock_ = false;
    std::vector<std::unique_ptr<FsmVariable>> added_;  // Add's
};

// The project's global variables ("Fsm/globals"), shared by every machine for the whole run.
class FsmGlobals {
public:
    // Loaded on first use.
    static FsmVariables& Variables();
    // The global of that name and kind, or nullptr (a project may leave any global undefined).
    static FsmVariable* Find(std::string_view name, FsmVarType type);
    // Reads the file again: values go back to the file's, variables already handed out stay put.
    static void Reload();
    // Why the file could not be read, or "" (machines naming a global quote it).
    static const std::string& LoadError();
};

}  // namespace Tolq::Engine
