/*
 * Names the held kind for error texts, and reads and compares boxed values.
 */
#include "engine/core/Variant.h"

namespace Tolq {

const char* Variant::KindName() const {
    // Picked by v_.index(), so the order must match the alternatives of v_.
    static const char* names[] = {"empty",  "bool",   "int32",  "int64", "float",
                                  "double", "string", "object", "record"};
    return names[v_.index()];
}

const std::string& Variant::AsString() const {
    return As<std::string>("string");
}

Engine::Object* Variant::AsObject() const {
    // An empty value reads as null; As would throw.
    if (v_.index() == 0) return nullptr;
    return As<Engine::ObjectRef<Engine::Object>>("object").Get();
}

bool operator==(const Variant& a, const Variant& b) {
    return a.v_ == b.v_;
}

}  // namespace Tolq
