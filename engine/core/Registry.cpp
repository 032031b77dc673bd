/*
 * Holds one TypeInfo per component type and indexes it by name and by std::type_index. Declare
 * fills both tables and the Find overloads read them. Field and message lookups start at a type
 * and climb its registered bases, so a derived entry hides a base entry of the same name.
 */
#include "engine/core/Registry.h"

#include <map>

namespace Tolq::Engine {

namespace {
struct Tables {
    // Owns the entries; byType points into them, and the unique_ptr keeps their addresses fixed.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, because registrations run during static initialisation, in no fixed order
// across source files.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// Declaring the same name and type again returns the existing entry; the same name with another
// type throws.
TypeInfo& ComponentRegistry::Declare(std::string name, std::type_index type) {
    auto& t = T();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = type;
        it = t.byName.emplace(std::move(name), std::move(info)).first;
    } else if (it->second->type != type) {
        throw std::logic_error("component type name '" + name + "' registered twice");
    }
    t.byType[type] = it->second.get();
    return *it->second;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, i] : T().byName) out.push_back(n);
    return out;
}

// Null also when the base is named but not registered, which ends the lookup there.
const TypeInfo* TypeInfo::BaseInfo() const {
    return baseType == std::type_index(typeid(void)) ? nullptr : ComponentRegistry::Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->BaseInfo())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MessageFn* TypeInfo::FindMessage(std::string_view n) const {
    // The key buffer keeps its capacity: messages sent every animation pass allocate nothing.
    thread_local std::string key;
    // The map is keyed by std::string, so the view has to be copied first.
    key.assign(n);
    for (const TypeInfo* t = this; t; t = t->BaseInfo())
        if (auto it = t->messages.find(key); it != t->messages.end()) return &it->second;
    return nullptr;
}

}  // namespace Tolq::Engine
