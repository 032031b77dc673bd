#pragma once
// Boxed values: event arguments, panel user data, state-machine object values. Reading the wrong
// kind throws, because a programming error must not pass silently.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>

#include "engine/core/Object.h"

namespace Tolq {

class VariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared plain record with its type remembered, so it can be read back only as what it is.
struct BoxedRecord {
    std::shared_ptr<void> ptr;
    const std::type_info* type = nullptr;
    friend bool operator==(const BoxedRecord& a, const BoxedRecord& b) { return a.ptr == b.ptr; }
};

class Variant {
public:
    enum class Kind { Empty, Bool, Int32, Int64, Float, Double, String, Object, Record };

    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(std::int32_t v) : v_(v) {}
    Variant(std::int64_t v) : v_(v) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(Engine::Object* o) : v_(Engine::ObjectRef<Engine::Object>(o)) {}
    Variant(Engine::ObjectRef<Engine::Object> o) : v_(std::move(o)) {}
    template <class T>
    Variant(std::shared_ptr<T> rec)
        : v_(BoxedRecord{std::const_pointer_cast<std::remove_const_t<T>>(rec),
                         &typeid(std::remove_const_t<T>)}) {
        if (!rec) v_ = std::monostate{};
    }

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsEmpty() const { return v_.index() == 0; }
    const char* KindName() const;

    bool AsBool() const { return As<bool>("bool"); }
    std::int32_t AsInt() const { return As<std::int32_t>("int32"); }
    std::int64_t AsLong() const { return As<std::int64_t>("int64"); }
    float AsFloat() const { return As<float>("float"); }
    double AsDouble() const { return As<double>("double"); }
    const std::string& AsString() const;
    // The object, or nullptr when it is gone. Throws when the value holds no object handle.
    Engine::Object* AsObject() const;
    template <class T>
    T* AsObjectOf() const {
        auto* o = AsObject();
        auto* t = dynamic_cast<T*>(o);
        if (o && !t)
            throw VariantError(std::string("Variant: object is not a ") + typeid(T).name());
        return t;
    }
    template <class T>
    std::shared_ptr<T> AsRecord() const {
        if (v_.index() == 0) return nullptr;
        auto* r = std::get_if<BoxedRecord>(&v_);
        if (!r || *r->type != typeid(T))
            throw VariantError(std::string("Variant: expected record ") + typeid(T).name() +
                               ", holds " + KindName());
        return std::static_pointer_cast<T>(r->ptr);
    }

    friend bool operator==(const Variant& a, const Variant& b);

private:
    template <class T>
    const T& As(const char* want) const {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        throw VariantError(std::string("Variant: expected ") + want + ", holds " + KindName());
    }
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 Engine::ObjectRef<Engine::Object>, BoxedRecord>
        v_;
};

using Args = std::span<const Variant>;

}  // namespace Tolq
