#pragma once
// Whether a component's dynamic type converts to T, asked once per dynamic type. A dynamic_cast
// between shared libraries compares mangled type names, which is what pointer dispatch over
// hundreds of components would otherwise spend its time on. Main thread only.
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace Tolq::Engine {

template <class T>
bool IsA(const Component* c) {
    struct Entry {
        const std::type_info* type;
        bool is;
    };
    static std::vector<Entry> known;
    const std::type_info* t = &typeid(*c);
    for (const Entry& e : known)
        if (e.type == t) return e.is;
    const bool is = dynamic_cast<const T*>(c) != nullptr;
    known.push_back({t, is});  // grows once per component type met
    return is;
}

}  // namespace Tolq::Engine
