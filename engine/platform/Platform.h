#pragma once
// Device facts and files: the persistent data folder, screen and safe area, system language,
// application identifier, reachability, URLs. Desktop values come from the command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/platform/FileSystem.h"

namespace Tolq::Engine::Platform {

// Folder for the player's files: --data-dir, else $XDG_DATA_HOME/<application id>, else
// ~/.local/share/<application id>. Created on first use.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& dir);

// The application identifier ("com.studio.game"), a build setting read from assets/project.json.
const std::string& ApplicationIdentifier();
void SetApplicationIdentifier(std::string id);

// Build settings from assets/project.json (launch key, launch class, ...); empty when unset.
std::string BuildSetting(std::string_view key);
void SetBuildSetting(std::string key, std::string value);

// The device language as a locale code ("zh-CN", "zh-TW", "en-US", ...): --lang, else $LANG.
std::string SystemLanguage();
void SetSystemLanguage(std::string code);

// Screen size in pixels and the safe area (the part not covered by notches), bottom-left origin.
struct ScreenSize {
    int width = 640;
    int height = 1136;
};
ScreenSize Screen();
void SetScreen(int width, int height);
Rect SafeArea();
// Insets in pixels from the left, top, right and bottom edges (desktop: --safe-area L,T,R,B).
void SetSafeAreaInsets(int left, int top, int right, int bottom);
// The height in pixels of the ad banner the plug-in shows along the bottom edge, just above the
// bottom safe inset; 0 while none shows. The plug-in reports it; layouts keep clear of it.
int BannerHeight();
void SetBannerHeight(int pixels);
// Moves on whenever the safe-area insets or the banner height change, so layouts can refit.
unsigned InsetsVersion();

// Whether the internet is reached through a local network (Wi-Fi or cable) rather than mobile data.
bool IsReachableViaLocalArea();
void SetReachableViaLocalArea(bool lan);

// Opens an http or https address in the system browser; anything else is refused.
bool OpenURL(std::string_view url);
// The last address OpenURL accepted (tests; headless runs open nothing).
const std::string& LastOpenedURL();
void SetOpenUrlEnabled(bool enabled);

// Whole-file I/O through the installed FileSystem (engine/platform/FileSystem.h). WriteFileAtomic
// writes a temporary file in the same folder, flushes and syncs it, renames it over the target and
// syncs the folder, so a crash leaves the old or the new file. Files are private to the user unless
// shared is set (pictures, which the umask then limits).
std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                    std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view data,
                     std::string* error = nullptr, bool shared = false);
bool FileExists(const std::filesystem::path& file);
// Renames a file in its folder; false (and why) when the file system refuses.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr);

void SetWriteFault(WriteStep failAfter);
// Fault injection for tests: RenameFile refuses, as for a file the system will not rename.
void SetRenameFault(bool refuse);

}  // namespace Tolq::Engine::Platform
