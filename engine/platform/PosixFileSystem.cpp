/*
 * Reads and writes whole files through the operating system. A write goes to a temporary file
 * beside the target, is synced, then renamed over it, and last the folder is synced; this order is
 * what keeps the old or the new data whole after a crash. Failures come back as false or an empty
 * optional, with a message if the caller passed a place for it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/FileSystem.h"

namespace Tolq::Engine {

namespace fs = std::filesystem;

namespace {
// Reads errno, so it must run before any other call that could change it.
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

fs::path PosixFileSystem::DefaultDataFolder(const std::string& applicationId) const {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset. Without HOME as well, the folder ends up under
    // /tmp/.local/share.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : "/tmp") / ".local/share";
    return base / applicationId;
}

bool PosixFileSystem::CreateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that already exists is no error, so this is true for it too.
    return !ec;
}

std::optional<std::string> PosixFileSystem::Read(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = Errno("cannot read", file);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, and so reads as an empty string.
    if (in.bad()) {
        if (error) *error = "read error in " + file.string();
        return std::nullopt;
    }
    return ss.str();
}

bool PosixFileSystem::Exists(const fs::path& file) {
    // A folder at this path gives false, and so does a path that cannot be examined.
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool PosixFileSystem::Rename(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

bool PosixFileSystem::WriteAtomic(const fs::path& file, std::string_view data, bool shared,
                                  WriteStep fault, std::string* error) {
    // A bare file name has no parent, yet the sync at the end needs a folder to open.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    CreateFolder(dir);
    fs::path tmp = file;
    // The temporary file stays in the target's folder because a rename cannot cross file systems.
    tmp += ".tmp";
    // Truncating clears what an earlier stopped write left behind. The mode counts only when the
    // file is created.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, shared ? 0644 : 0600);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", tmp);
        return false;
    }
    std::size_t done = 0;
    // One write may take only part of the data: of 10 bytes it may accept 6, and the next round
    // sends the other 4.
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
    // Injected stops leave the temporary file, as a crash would, whereas real failures remove it.
    if (fault == WriteStep::AfterTempWrite) {
        ::close(fd);
        if (error) *error = "fault injected";
        return false;
    }
    // Without this sync the rename could reach the disk before the data, and a crash would leave a
    // broken file under the final name.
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
    // Makes the rename itself durable. If this fails the result is false, though the target
    // already holds the new data.
    return SyncPath(dir, true, error);
}

}  // namespace Tolq::Engine
