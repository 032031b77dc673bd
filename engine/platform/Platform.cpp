/*
 * Holds the device's facts in one process-wide State and routes file access to the installed file
 * system. Setters store what the app or a test supplies, and getters return it or work out a
 * default, such as the language from the environment. Changes to the insets and the banner share
 * one version counter. Injected write and rename faults live in the same state and are applied as
 * calls pass through to the file system.
 */
#include "engine/platform/Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace Tolq::Engine::Platform {

namespace fs = std::filesystem;

namespace {
// The mutex is held by the data folder and build setting functions. It is not recursive, so code
// that holds it must not call another function that locks it; Files() takes no lock and can be
// called.
struct State {
    std::mutex mutex;
    fs::path dataPath;
    std::string appId = "com.tolq.game";
    std::string language;
    ScreenSize screen;
    int insets[4] = {0, 0, 0, 0};
    int banner = 0;
    unsigned insetsVersion = 0;
    bool lan = true;
    bool openUrls = true;
    std::string lastUrl;
    WriteStep fault = WriteStep::None;
    bool renameFault = false;
    std::map<std::string, std::string, std::less<>> settings;
    std::unique_ptr<FileSystem> files;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

}  // namespace

fs::path PersistentDataPath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The default is worked out once and kept, so a later change of the identifier does not move
    // the folder. CreateFolder runs on each call, which also covers a folder given to
    // SetPersistentDataPath.
    if (s.dataPath.empty()) s.dataPath = Files().DefaultDataFolder(s.appId);
    Files().CreateFolder(s.dataPath);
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
    // The variables are tried in the POSIX order of precedence, and unset, empty, "C" and "POSIX"
    // values are passed over. "pt_BR.UTF-8" loses its encoding and becomes "pt-BR".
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
    // The origin is at the bottom left, so the bottom inset is the y offset. A 640 x 1136 screen
    // with insets of 40 at the top and 20 at the bottom gives y 20 and height 1076.
    return Rect(l, b, static_cast<float>(s.screen.width) - l - r,
                static_cast<float>(s.screen.height) - t - b);
}

void SetSafeAreaInsets(int left, int top, int right, int bottom) {
    auto& s = S();
    s.insets[0] = left;
    s.insets[1] = top;
    s.insets[2] = right;
    s.insets[3] = bottom;
    // Moves on even when the insets are the same as before, unlike SetBannerHeight.
    ++s.insetsVersion;
}

int BannerHeight() {
    return S().banner;
}
void SetBannerHeight(int pixels) {
    auto& s = S();
    pixels = std::max(0, pixels);
    // An unchanged height must not move the version, or layouts would refit for nothing.
    if (s.banner == pixels) return;
    s.banner = pixels;
    ++s.insetsVersion;
}

unsigned InsetsVersion() {
    return S().insetsVersion;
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
    // The length 3 is needed because the set starts with a NUL. A NUL in the address would cut it
    // short once it is passed on as a C string.
    if (!ok || url.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
        Log::Warning(Cat("OpenURL: refused '", url, "' (only http and https addresses open)"));
        return false;
    }
    auto& s = S();
    // Recorded before the switch is looked at, so tests can read the address with opening turned
    // off.
    s.lastUrl = std::string(url);
    if (!s.openUrls) return true;
    std::string arg(url);
#ifdef __EMSCRIPTEN__
    // A new tab, which gets no handle on the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, arg.c_str());
    return true;
#else
    // No shell: the address is one argument of xdg-open.
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    // The result tells only whether the process started, not what xdg-open then did with the
    // address.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: xdg-open is not available");
        return false;
    }
    return true;
#endif
}

const std::string& LastOpenedURL() {
    return S().lastUrl;
}
void SetOpenUrlEnabled(bool enabled) {
    S().openUrls = enabled;
}

FileSystem& Files() {
    auto& s = S();
    // A file system must be installed before the first use if the default is not to serve it.
    if (!s.files) s.files = std::make_unique<PosixFileSystem>();
    return *s.files;
}

// Destroys the previous file system, so a reference from an earlier Files() call must not be kept.
// After a null pointer the next Files() call makes a PosixFileSystem again.
void InstallFileSystem(std::unique_ptr<FileSystem> files) {
    S().files = std::move(files);
}

std::optional<std::string> ReadFile(const fs::path& file, std::string* error) {
    return Files().Read(file, error);
}

bool FileExists(const fs::path& file) {
    return Files().Exists(file);
}

void SetWriteFault(WriteStep failAfter) {
    S().fault = failAfter;
}

void SetRenameFault(bool refuse) {
    S().renameFault = refuse;
}

bool RenameFile(const fs::path& from, const fs::path& to, std::string* error) {
    // Refused before the file system is asked, so both paths stay untouched.
    if (S().renameFault) {
        if (error) *error = "fault injected";
        return false;
    }
    return Files().Rename(from, to, error);
}

// The fault set by SetWriteFault applies to each write until it is changed or cleared, not just to
// the next one.
bool WriteFileAtomic(const fs::path& file, std::string_view data, std::string* error, bool shared) {
    return Files().WriteAtomic(file, data, shared, S().fault, error);
}

namespace {
// Injected faults never outlive a test. The rest (data folder, screen, settings, the file
// system) is the device's and the command line's, set once by the app or a test suite.
void ClearFaults() {
    S().fault = WriteStep::None;
    S().renameFault = false;
}
}  // namespace
TOLQ_SUBSYSTEM("Platform", nullptr, &ClearFaults, nullptr);

}  // namespace Tolq::Engine::Platform
