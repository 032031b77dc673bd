/*
 * Describes component types so that they can be created, loaded, saved and sent messages by name.
 * TOLQ_COMPONENT runs RegisterComponent during static initialisation; that declares the TypeInfo,
 * sets its factory and hands a TypeBuilder to the body written after the macro. The builder turns
 * member pointers into type-erased functions that take a Component, which callers later reach
 * through ComponentRegistry and the TypeInfo lookups.
 */
#pragma once
// The component registry: every component type registers its name, its serialised fields and the
// methods it answers by name, once, from its own source file:
//   TOLQ_COMPONENT(TQButtonScale, "TQButtonScale") { t.Field("scale", &TQButtonScale::m_scale); }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Serialize.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {

struct FieldInfo {
    std::string name;
    std::function<void(Component*, const Json&, LoadContext&)> read;
    std::function<Json(const Component*, SaveContext&)> write;
};

using MessageFn = std::function<void(Component*, const Variant&)>;

struct TypeInfo {
    std::string name;
    // type_index has no default constructor, so typeid(void) stands for "not set" here and in
    // baseType.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageFn> messages;
    std::type_index baseType = typeid(void);

    // The registered base type, if any (resolved on use: registration order is not fixed).
    const TypeInfo* BaseInfo() const;
    const FieldInfo* FindField(std::string_view n) const;
    const MessageFn* FindMessage(std::string_view n) const;
};

class ComponentRegistry {
public:
    static TypeInfo& Declare(std::string name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // Looks up the exact type that typeid reports: an unregistered subclass gives null even if its
    // base is registered.
    static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    static std::vector<std::string> Names();
};

namespace detail {
// Picks the Variant accessor from the handler's argument type at compile time. The static_assert
// depends on A, so it fires just for an instantiation with an unsupported type and not for the
// template itself.
template <class A>
A FromVariant(const Variant& v) {
    if constexpr (std::is_same_v<A, bool>)
        return v.AsBool();
    else if constexpr (std::is_same_v<A, int> || std::is_same_v<A, std::int32_t>)
        return v.AsInt();
    else if constexpr (std::is_same_v<A, float>)
        return v.AsFloat();
    else if constexpr (std::is_same_v<A, std::string>)
        return v.AsString();
    else
        static_assert(sizeof(A) == 0, "unsupported message argument");
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    // Keeps a reference, so the TypeInfo must outlive the builder.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        // Stores the type index alone; B may register after T, and BaseInfo looks it up when
        // needed.
        info_.baseType = std::type_index(typeid(B));
        return *this;
    }

    // C may be a base of T, since a member inherited by T can be named through T. The stored
    // functions cast to T without a check, so they must be given a T or something derived from it.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        info_.fields.push_back(
            FieldInfo{name,
                      [member](Component* c, const Json& j, LoadContext& ctx) {
                          FieldCodec<M>::Read(j, static_cast<T*>(c)->*member, ctx);
                      },
                      [member](const Component* c, SaveContext& sc) {
                          return FieldCodec<M>::Write(static_cast<const T*>(c)->*member, sc);
                      }});
        return *this;
    }

    // A field read and written through accessors (for values that need work when set).
    template <class V>
    TypeBuilder& Property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        // V is often a const reference; Plain strips that so the codec gets a value type. For a
        // setter taking const std::string&, Plain is std::string.
        info_.fields.push_back(FieldInfo{name,
                                         [setter](Component* c, const Json& j, LoadContext& ctx) {
                                             // Starts from a default value, not the component's
                                             // current one, and the setter is called with whatever
                                             // the codec leaves in it.
                                             Plain v{};
                                             FieldCodec<Plain>::Read(j, v, ctx);
                                             (static_cast<T*>(c)->*setter)(v);
                                         },
                                         [getter](const Component* c, SaveContext& sc) {
                                             return FieldCodec<Plain>::Write(
                                                 (static_cast<const T*>(c)->*getter)(), sc);
                                         }});
        return *this;
    }

    TypeBuilder& Message(const char* name, void (T::*m)()) {
        // The argument sent with the message is ignored. Assignment replaces an earlier handler of
        // the same name in this type, so overloads cannot share one message name.
        info_.messages[name] = [m](Component* c, const Variant&) { (static_cast<T*>(c)->*m)(); };
        return *this;
    }
    template <class A>
    TypeBuilder& Message(const char* name, void (T::*m)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.messages[name] = [m](Component* c, const Variant& v) {
            // A handler that takes a Variant gets it unconverted; others go through FromVariant.
            if constexpr (std::is_same_v<Plain, Variant>)
                (static_cast<T*>(c)->*m)(v);
            else
                (static_cast<T*>(c)->*m)(detail::FromVariant<Plain>(v));
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

// The order matters: Declare may throw on a name clash, and then neither the factory nor the
// description is touched.
template <class T>
void RegisterComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = ComponentRegistry::Declare(name, std::type_index(typeid(T)));
    // An abstract type, or one without a default constructor, keeps an empty factory, so check it
    // before calling.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.factory = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(info);
    if (describe) describe(b);
}

}  // namespace Tolq::Engine

// Declares the describe function, registers the type as a side effect of initialising a static
// bool, then opens the function's definition so that the braces after the macro become its body.
// Each __LINE__ gives the line of the use, so the three names agree, and two uses in one file must
// stand on different lines.
#define TOLQ_COMPONENT(Type, Name)                                                           \
    static void TOLQ_CAT(tolq_describe_, __LINE__)(::Tolq::Engine::TypeBuilder<Type>&);      \
    static const bool TOLQ_CAT(tolq_registered_, __LINE__) =                                 \
        (::Tolq::Engine::RegisterComponent<Type>(Name, &TOLQ_CAT(tolq_describe_, __LINE__)), \
         true);                                                                              \
    static void TOLQ_CAT(tolq_describe_,                                                     \
                         __LINE__)([[maybe_unused]] ::Tolq::Engine::TypeBuilder<Type> & t)
