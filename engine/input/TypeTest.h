#pragma once
// Questions about a component's dynamic type, asked once per dynamic type. A dynamic_cast
// between shared libraries compares mangled type names, which is what pointer dispatch over
// hundreds of components would otherwise spend its time on. Main thread only.
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace Tolq::Engine {

// The answer of test for c's dynamic type, remembered per Question (a tag type).
template <class Question, class Test>
bool PerType(const Component* c, Test test) {
    struct Entry {
        const std::type_info* type;
        bool is;
    };
    static std::vector<Entry> known;
    const std::type_info* t = &typeid(*c);
    for (const Entry& e : known)
        if (e.type == t) return e.is;
    const bool is = test(c);
    known.push_back({t, is});  // grows once per component type met
    return is;
}

template <class T>
bool IsA(const Component* c) {
    return PerType<T>(c, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
}

}  // namespace Tolq::Engine
