/*
 * Converts enumeration values to and from JSON through a table of (value, name) pairs. Reading
 * takes a number or a name, and either must match a table entry; writing prefers the name.
 * TOLQ_NAMED_ENUM builds the table and forwards a FieldCodec specialisation to this shared code.
 */
#pragma once
// Enumerations authored by name in scene data ("MiddleCenter", "Sliced"); numbers are accepted too.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Serialize.h"

namespace Tolq::Engine {

template <class E, std::size_t N>
struct NamedEnumCodec {
    using Names = std::array<std::pair<E, std::string_view>, N>;
    static void Read(const Json& j, E& v, LoadContext& ctx, const Names& names) {
        // Only integers take this path; a number such as 2.0 is stored as floating point and is
        // refused below as not being a name.
        if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (auto& [e, s] : names)
                if (static_cast<long long>(e) == n) {
                    v = e;
                    return;
                }
            ctx.Fail("no such value " + std::to_string(n));
        }
        if (!j.is_string()) ctx.Fail(std::string("expected a name, got ") + j.type_name());
        const std::string s = j.get<std::string>();
        // The match is exact, including case.
        for (auto& [e, name] : names)
            if (name == s) {
                v = e;
                return;
            }
        // The whole table goes into the message: reading "left" against Left and Right gives
        // "unknown value 'left' (one of Left, Right)".
        std::string all;
        for (auto& [e, name] : names) all += (all.empty() ? "" : ", ") + std::string(name);
        ctx.Fail("unknown value '" + s + "' (one of " + all + ")");
    }
    static Json Write(const E& v, const Names& names) {
        // When two names share one value, both can be read but the first in the table is written.
        for (auto& [e, name] : names)
            if (e == v) return std::string(name);
        return static_cast<long long>(v);
    }
};

}  // namespace Tolq::Engine

// One (value, "Name") pair of an enumeration table.
#define TOLQ_ENUM_NAME(E, V)       \
    std::pair {                    \
        E::V, std::string_view(#V) \
    }

// Declares FieldCodec<E> from a table of (value, "Name") pairs.
#define TOLQ_NAMED_ENUM(E, ...)                                                                 \
    template <>                                                                                 \
    struct FieldCodec<E> {                                                                      \
        static constexpr std::array kNames{__VA_ARGS__};                                        \
        using C = NamedEnumCodec<E, kNames.size()>;                                             \
        static void Read(const Json& j, E& v, LoadContext& ctx) { C::Read(j, v, ctx, kNames); } \
        static Json Write(const E& v, SaveContext&) { return C::Write(v, kNames); }             \
    }
