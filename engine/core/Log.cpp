/*
 * Sends each line to the installed sink, if there is one, and to stderr while echo is on.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Tolq::Log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
bool g_echo = true;
}  // namespace

void Write(LogLevel level, std::string_view text) {
    if (auto& s = CurrentSink()) s(level, text);
    if (g_echo) {
        const char* prefix = level == LogLevel::Error     ? "E "
                             : level == LogLevel::Warning ? "W "
                                                          : "I ";
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    // An empty sink is falsy, so Write then skips it.
    CurrentSink() = std::move(sink);
    return old;
}

void SetEcho(bool echo) {
    g_echo = echo;
}

}  // namespace Tolq::Log
