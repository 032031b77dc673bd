#pragma once
// Floating-point numbers to and from text, the same on every platform: the shortest text that
// reads back as the same number, and a whole-text parse. std::to_chars/from_chars for floats
// where the C++ library has them; emscripten 3.1.6's has not, so the web build uses the C
// library there.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace Tolq {

template <class F>
std::string ShortestText(F v) {
    char buf[40];
#if defined(__EMSCRIPTEN__)
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<F>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
#else
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#endif
}

// Fixed notation, never an exponent: the fewest decimals that read back as the same number.
inline std::string ShortestFixedText(double v) {
    v += 0.0;  // no "-0"
#if defined(__EMSCRIPTEN__)
    char buf[400];
    for (int digits = 0; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
#else
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#endif
}

// The number the text starts with (no leading space or '+', as std::from_chars reads it); false
// leaves v as it was.
template <class F>
bool ParseNumber(std::string_view text, F& v) {
#if defined(__EMSCRIPTEN__)
    const std::string s(text);
    if (s.empty() || s[0] == ' ' || s[0] == '+') return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    v = static_cast<F>(d);
    return true;
#else
    F out{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec != std::errc()) return false;
    v = out;
    return true;
#endif
}

}  // namespace Tolq
