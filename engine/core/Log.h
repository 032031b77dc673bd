#pragma once
// Logging. Lines go to stderr and to any installed sink (tests capture lines this way).
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace Tolq {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view t) {
    Write(LogLevel::Info, t);
}
inline void Warning(std::string_view t) {
    Write(LogLevel::Warning, t);
}
inline void Error(std::string_view t) {
    Write(LogLevel::Error, t);
}

using Sink = std::function<void(LogLevel, std::string_view)>;
// Installs a sink; returns the previous one. An empty sink restores plain stderr output.
Sink SetSink(Sink sink);
// Whether lines also go to stderr (tests switch it off to keep their output readable).
void SetEcho(bool echo);
}  // namespace Log

// Concatenates anything streamable: Cat("level ", id, " has ", n, " stages").
template <class... T>
std::string Cat(const T&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
}

}  // namespace Tolq
