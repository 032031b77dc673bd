#pragma once
// Where the player's files live and how whole files are read and written, behind one
// interface: PosixFileSystem on the desktop (and under a browser's persistent storage, which
// adds a flush after each write), MemoryFileSystem in tests. Platform::ReadFile, WriteFileAtomic,
// FileExists, RenameFile and PersistentDataPath go through the installed one.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tolq::Engine {

namespace Platform {
// Fault injection for tests of the atomic write: the write stops after the given step.
enum class WriteStep { None, AfterTempWrite, AfterTempSync, AfterRename };
}  // namespace Platform
using Platform::WriteStep;

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The folder for the player's files when none is set (created by the caller).
    virtual std::filesystem::path DefaultDataFolder(const std::string& applicationId) const = 0;
    virtual std::optional<std::string> Read(const std::filesystem::path& file,
                                            std::string* error) = 0;
    // All or nothing: after a crash at any point the file holds the old or the new data. The
    // write stops after failAfter (tests), leaving what a crash there would leave.
    virtual bool WriteAtomic(const std::filesystem::path& file, std::string_view data, bool shared,
                             WriteStep failAfter, std::string* error) = 0;
    virtual bool Exists(const std::filesystem::path& file) = 0;
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error) = 0;
    virtual bool CreateFolder(const std::filesystem::path& folder) = 0;
    virtual const char* Name() const = 0;
};

// Files on disk: a temporary file, fsync, rename, fsync of the folder. The data folder is
// $XDG_DATA_HOME/<id>, else ~/.local/share/<id>.
class PosixFileSystem : public FileSystem {
public:
    std::filesystem::path DefaultDataFolder(const std::string& applicationId) const override;
    std::optional<std::string> Read(const std::filesystem::path& file, std::string* error) override;
    bool WriteAtomic(const std::filesystem::path& file, std::string_view data, bool shared,
                     WriteStep failAfter, std::string* error) override;
    bool Exists(const std::filesystem::path& file) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error) override;
    bool CreateFolder(const std::filesystem::path& folder) override;
    const char* Name() const override { return "posix"; }
};

// Files in memory, for tests that must not touch the disk. A stopped write leaves the old file
// and, from AfterTempWrite on, the "<file>.tmp" beside it, as a crash on disk would.
class MemoryFileSystem final : public FileSystem {
public:
    std::filesystem::path DefaultDataFolder(const std::string& applicationId) const override;
    std::optional<std::string> Read(const std::filesystem::path& file, std::string* error) override;
    bool WriteAtomic(const std::filesystem::path& file, std::string_view data, bool shared,
                     WriteStep failAfter, std::string* error) override;
    bool Exists(const std::filesystem::path& file) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error) override;
    bool CreateFolder(const std::filesystem::path&) override { return true; }
    const char* Name() const override { return "memory"; }

private:
    std::map<std::string, std::string, std::less<>> files_;
};

namespace Platform {
// The installed file system (PosixFileSystem until one is installed).
FileSystem& Files();
void InstallFileSystem(std::unique_ptr<FileSystem> files);
}  // namespace Platform

}  // namespace Tolq::Engine
