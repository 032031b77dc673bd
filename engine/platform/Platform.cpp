#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"

extern char** environ;

namespace Tolq::Engine::Platform {

namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex mutex;
    fs::path dataPath;
    std::string appId = "com.tolq.game";
    std::string language;
    ScreenSize screen;
    int insets[4] = {0, 0, 0, 0};
    bool lan = true;
    bool openUrls = true;
    std::string lastUrl;
    WriteStep fault = WriteStep::None;
    bool renameFault = false;
    std::map<std::string, std::string, std::less<>> settings;
};
State& S() {
    static State s;
    return s;
}

std::string Errno(const char* what, const fs::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool SyncPath(const fs::path& p, bool dir, std::string* error) {
    int fd = ::open(p.c_str(), dir ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) {
        if (error) *error = Errno("cannot open", p);
        return false;
    }
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0 && error) *error = Errno("cannot sync", p);
    return rc == 0;
}
}  // namespace

fs::path PersistentDataPath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path base =
            xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : "/tmp") / ".local/share";
        s.dataPath = base / s.appId;
    }
    std::error_code ec;
    fs::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void SetPersistentDataPath(const fs::path& dir) {
    std::lock_guard lock(S().mutex);
    S().dataPath = dir;
}

const std::string& ApplicationIdentifier() {
    return S().appId;
}
void SetApplicationIdentifier(std::string id) {
    S().appId = std::move(id);
}

std::string BuildSetting(std::string_view key) {
    std::lock_guard lock(S().mutex);
    auto it = S().settings.find(key);
    return it == S().settings.end() ? std::string() : it->second;
}

void SetBuildSetting(std::string key, std::string value) {
    std::lock_guard lock(S().mutex);
    S().settings[std::move(key)] = std::move(value);
}

std::string SystemLanguage() {
    auto& s = S();
    if (!s.language.empty()) return s.language;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::strcmp(v, "C") == 0 || std::strcmp(v, "POSIX") == 0) continue;
        std::string code(v);
        code = code.substr(0, code.find('.'));
        for (auto& c : code)
            if (c == '_') c = '-';
        return code;
    }
    return "en-US";
}

void SetSystemLanguage(std::string code) {
    S().language = std::move(code);
}

ScreenSize Screen() {
    return S().screen;
}
void SetScreen(int width, int height) {
    S().screen = {width, height};
}

Rect SafeArea() {
    auto& s = S();
    const float l = static_cast<float>(s.insets[0]), t = static_cast<float>(s.insets[1]);
    const float r = static_cast<float>(s.insets[2]), b = static_cast<float>(s.insets[3]);
    return Rect(l, b, static_cast<float>(s.screen.width) - l - r,
                static_cast<float>(s.screen.height) - t - b);
}

void SetSafeAreaInsets(int left, int top, int right, int bottom) {
    auto& s = S();
    s.insets[0] = left;
    s.insets[1] = top;
    s.insets[2] = right;
    s.insets[3] = bottom;
}

bool IsReachableViaLocalArea() {
    return S().lan;
}
void SetReachableViaLocalArea(bool lan) {
    S().lan = lan;
}

bool OpenURL(std::string_view url) {
    auto lower = std::string(url.substr(0, 8));
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool ok = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!ok || url.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
        Log::Warning(Cat("OpenURL: refused '", url, "' (only http and https addresses open)"));
        return false;
    }
    auto& s = S();
    s.lastUrl = std::string(url);
    if (!s.openUrls) return true;
    // No shell: the address is one argument of xdg-open.
    std::string arg(url);
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: xdg-open is not available");
        return false;
    }
    return true;
}

const std::string& LastOpenedURL() {
    return S().lastUrl;
}
void SetOpenUrlEnabled(bool enabled) {
    S().openUrls = enabled;
}

std::optional<std::string> ReadFile(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = Errno("cannot read", file);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "read error in " + file.string();
        return std::nullopt;
    }
    return ss.str();
}

bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

void SetWriteFault(WriteStep failAfter) {
    S().fault = failAfter;
}

void SetRenameFault(bool refuse) {
    S().renameFault = refuse;
}

bool RenameFile(const fs::path& from, const fs::path& to, std::string* error) {
    if (S().renameFault) {
        if (error) *error = "fault injected";
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

bool WriteFileAtomic(const fs::path& file, std::string_view data, std::string* error, bool shared) {
    const WriteStep fault = S().fault;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, shared ? 0644 : 0600);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", tmp);
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Errno("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (fault == WriteStep::AfterTempWrite) {
        ::close(fd);
        if (error) *error = "fault injected";
        return false;
    }
    if (::fsync(fd) != 0) {
        if (error) *error = Errno("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (fault == WriteStep::AfterTempSync) {
        if (error) *error = "fault injected";
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        if (error) *error = Errno("cannot replace", file);
        ::unlink(tmp.c_str());
        return false;
    }
    if (fault == WriteStep::AfterRename) {
        if (error) *error = "fault injected";
        return false;
    }
    return SyncPath(dir, true, error);
}

}  // namespace Tolq::Engine::Platform
