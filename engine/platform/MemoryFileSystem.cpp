/*
 * Keeps whole files as strings in one map, keyed by the normalised text of their path. Reads hand
 * out copies, writes replace the whole entry, and injected faults stop a write in the state a
 * crash would leave.
 */
#include "engine/platform/FileSystem.h"

namespace Tolq::Engine {

namespace fs = std::filesystem;

fs::path MemoryFileSystem::DefaultDataFolder(const std::string& applicationId) const {
    return fs::path("/memory") / applicationId;
}

std::optional<std::string> MemoryFileSystem::Read(const fs::path& file, std::string* error) {
    // Normalising is purely textual and makes "a/./b" and "a/b" the same file, so each lookup and
    // store must do it.
    auto it = files_.find(file.lexically_normal().string());
    if (it == files_.end()) {
        if (error) *error = "cannot read " + file.string() + ": No such file or directory";
        return std::nullopt;
    }
    return it->second;
}

bool MemoryFileSystem::WriteAtomic(const fs::path& file, std::string_view data, bool,
                                   WriteStep fault, std::string* error) {
    const std::string key = file.lexically_normal().string();
    // Nothing is ever synced here, so both steps before the rename leave the same state.
    if (fault == WriteStep::AfterTempWrite || fault == WriteStep::AfterTempSync) {
        files_[key + ".tmp"] = std::string(data);
        if (error) *error = "fault injected";
        return false;
    }
    files_.erase(key + ".tmp");
    files_[key] = std::string(data);
    // The new data is already in place, although the caller is told the write failed.
    if (fault == WriteStep::AfterRename) {
        if (error) *error = "fault injected";
        return false;
    }
    return true;
}

bool MemoryFileSystem::Exists(const fs::path& file) {
    return files_.count(file.lexically_normal().string()) > 0;
}

bool MemoryFileSystem::Rename(const fs::path& from, const fs::path& to, std::string* error) {
    auto it = files_.find(from.lexically_normal().string());
    if (it == files_.end()) {
        if (error) *error = "cannot rename " + from.string() + ": No such file or directory";
        return false;
    }
    // Taken out before the erase destroys it. An existing target is overwritten.
    std::string data = std::move(it->second);
    files_.erase(it);
    files_[to.lexically_normal().string()] = std::move(data);
    return true;
}

}  // namespace Tolq::Engine
