#pragma once
// Action parameters. A parameter holds a constant, names a variable of its machine or a global
// ({"var": "Stage"}), or is unset (null in the file). Reading one that names a variable reads the
// variable; writing it writes the variable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/fsm/FsmVariables.h"

namespace Tolq::Engine {

class Fsm;

// The one stored copy of a variable or event name, for the whole run (parameters and event names
// keep a pointer to it, so every copy of an action stays small).
const std::string* InternFsmName(std::string_view name);

// An event name an action sends: a pointer to the one stored copy, so a comparison's three names
// take 24 bytes of the action instead of 96. Empty names no event.
class FsmEventName {
public:
    FsmEventName() = default;
    FsmEventName(std::string_view name)  // NOLINT: a name converts implicitly
        : name_(name.empty() ? nullptr : InternFsmName(name)) {}
    FsmEventName(const char* name) : FsmEventName(std::string_view(name)) {}         // NOLINT
    FsmEventName(const std::string& name) : FsmEventName(std::string_view(name)) {}  // NOLINT

    bool empty() const { return name_ == nullptr; }
    const std::string& str() const { return name_ ? *name_ : kNoName; }
    operator std::string_view() const { return str(); }  // NOLINT
    friend bool operator==(const FsmEventName& a, std::string_view b) { return a.str() == b; }

private:
    const std::string* name_ = nullptr;
    static inline const std::string kNoName;
};

class FsmParam {
public:
    bool IsNone() const { return none_; }
    bool UsesVariable() const { return varName_ != nullptr; }
    const std::string& VariableName() const { return varName_ ? *varName_ : kNoName; }
    // The bound variable (once the machine is initialised), or nullptr.
    FsmVariable* Variable() const { return var_; }

    // Loaders and binding.
    void SetVariableName(std::string_view name) {
        varName_ = name.empty() ? nullptr : InternFsmName(name);
        var_ = nullptr;
        none_ = false;
    }
    void SetNone() {
        varName_ = nullptr;
        var_ = nullptr;
        none_ = true;
    }
    void BindVariable(FsmVariable* v) { var_ = v; }

protected:
    // What a frame reads first; the name is only for binding and saving.
    FsmVariable* var_ = nullptr;
    const std::string* varName_ = nullptr;
    bool none_ = false;

private:
    static inline const std::string kNoName;
};

// Int, float, bool, string and vector parameters.
template <class T, FsmVarType K>
class FsmValue : public FsmParam {
public:
    using ValueType = T;
    static constexpr FsmVarType kType = K;

    FsmValue() = default;
    FsmValue(T v) : value_(std::move(v)) {}  // NOLINT: a constant converts implicitly
    static FsmValue Var(std::string_view name) {
        FsmValue p;
        p.SetVariableName(name);
        return p;
    }
    static FsmValue None() {
        FsmValue p;
        p.SetNone();
        return p;
    }

    // The constant, or the variable's value; the type's default when unset.
    const T& Value() const { return var_ ? var_->Ref<T>() : value_; }
    void SetValue(const T& v) {
        if (var_) {
            var_->Set<T>(v);
        } else {
            value_ = v;
            none_ = false;
        }
    }
    const T& Constant() const { return value_; }

private:
    T value_{};
};

using FsmInt = FsmValue<std::int32_t, FsmVarType::Int>;
using FsmFloat = FsmValue<float, FsmVarType::Float>;
using FsmBool = FsmValue<bool, FsmVarType::Bool>;
using FsmString = FsmValue<std::string, FsmVarType::String>;
using FsmVector3 = FsmValue<Vector3, FsmVarType::Vector3>;

// An object: a component or object of the scene ({"ref": ...}), a resource
// ({"resource": "Audio/ding", "type": "AudioClip"}) or an object variable.
class FsmObject : public FsmParam {
public:
    static constexpr FsmVarType kType = FsmVarType::Object;
    FsmObject() = default;
    FsmObject(Variant v) : value_(std::move(v)) {}  // NOLINT
    static FsmObject Var(std::string_view name) {
        FsmObject p;
        p.SetVariableName(name);
        return p;
    }
    const Variant& Value() const { return var_ ? var_->ObjectValue() : value_; }
    void SetValue(Variant v) {
        if (var_) {
            var_->SetObjectValue(std::move(v));
        } else {
            value_ = std::move(v);
            none_ = false;
        }
    }
    // The object as a T, or nullptr when the value is empty, gone or of another kind.
    template <class T>
    T* ObjectOf() const {
        const Variant& v = Value();
        return v.GetKind() == Variant::Kind::Object ? dynamic_cast<T*>(v.AsObject()) : nullptr;
    }
    // The resource as a T, or nullptr when the value is empty or of another kind.
    template <class T>
    std::shared_ptr<T> RecordOf() const {
        const Variant& v = Value();
        if (v.GetKind() != Variant::Kind::Record) return nullptr;
        try {
            return v.AsRecord<T>();
        } catch (const VariantError&) {
            return nullptr;
        }
    }

    // Loaders: the constant and, for resources, where it came from.
    void SetConstant(Variant v, std::string resType = {}, std::string resPath = {}) {
        value_ = std::move(v);
        resourceType_ = std::move(resType);
        resourcePath_ = std::move(resPath);
    }
    const Variant& Constant() const { return value_; }
    const std::string& ResourceType() const { return resourceType_; }
    const std::string& ResourcePath() const { return resourcePath_; }

private:
    Variant value_;
    std::string resourceType_, resourcePath_;
};

// A game object of the scene ({"ref": "Path"}) or a game-object variable.
class FsmGameObject : public FsmParam {
public:
    static constexpr FsmVarType kType = FsmVarType::GameObject;
    FsmGameObject() = default;
    FsmGameObject(GameObject* go);  // NOLINT
    static FsmGameObject Var(std::string_view name) {
        FsmGameObject p;
        p.SetVariableName(name);
        return p;
    }
    GameObject* Value() const { return var_ ? var_->GameObjectValue() : value_.Get(); }
    void SetValue(GameObject* go);
    ObjectRef<GameObject>& ConstantSlot() { return value_; }
    const ObjectRef<GameObject>& ConstantSlot() const { return value_; }

private:
    ObjectRef<GameObject> value_;
};

// The object an action works on: the machine's own object unless another is chosen.
class FsmOwnerDefault {
public:
    FsmOwnerDefault() = default;
    FsmOwnerDefault(FsmGameObject other) : useOwner_(false), other_(std::move(other)) {}  // NOLINT
    bool UsesOwner() const { return useOwner_; }
    // The target; nullptr when the chosen object is unset or gone.
    GameObject* Resolve(const Fsm& fsm) const;

    FsmGameObject& Other() { return other_; }
    const FsmGameObject& Other() const { return other_; }
    void SetUseOwner(bool u) { useOwner_ = u; }

private:
    bool useOwner_ = true;
    FsmGameObject other_;
};

// Where an event goes: the own machine, the machines of another object (all of them, or the one
// of a name), or every running machine.
class FsmEventTarget {
public:
    enum class Kind : std::uint8_t { Self, Object, Broadcast };
    FsmEventTarget() = default;
    static FsmEventTarget Broadcast(bool excludeSelf = false) {
        FsmEventTarget t;
        t.kind = Kind::Broadcast;
        t.excludeSelf = excludeSelf;
        return t;
    }
    static FsmEventTarget OnObject(FsmOwnerDefault object, std::string machineName = {}) {
        FsmEventTarget t;
        t.kind = Kind::Object;
        t.object = std::move(object);
        t.machine = FsmString(std::move(machineName));
        return t;
    }

    Kind kind = Kind::Self;
    FsmOwnerDefault object;
    FsmString machine;  // empty: every machine on the object
    bool excludeSelf = false;
};

// A value of any kind (a method-call argument): a constant, an object reference, or a variable of
// any kind.
class FsmAny : public FsmParam {
public:
    FsmAny() = default;
    FsmAny(Variant v) : value_(std::move(v)) {}  // NOLINT
    static FsmAny Var(std::string_view name) {
        FsmAny p;
        p.SetVariableName(name);
        return p;
    }
    Variant Value() const { return var_ ? var_->Boxed() : value_; }
    const Variant& Constant() const { return value_; }
    void SetConstant(Variant v) { value_ = std::move(v); }

private:
    Variant value_;
};

}  // namespace Tolq::Engine
