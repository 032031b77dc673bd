#pragma once
// One code point appended to UTF-8 text (texts, logs and tools share this one encoder).
#include <string>

namespace Tolq::Engine {

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    const int n = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;  // continuation bytes
    out += static_cast<char>((n == 1 ? 0xC0 : n == 2 ? 0xE0 : 0xF0) | (cp >> (6 * n)));
    for (int k = n - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

}  // namespace Tolq::Engine
