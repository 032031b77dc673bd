#pragma once
// The player's files in the browser's persistent storage: /data is IndexedDB-backed (IDBFS,
// mounted and loaded by the page before the game starts). Writes are the POSIX file system's
// atomic write (temporary file, rename) in that folder, then flushed to IndexedDB; a flush still
// running when the next write comes is followed by one more, so the last write always lands.
#include "engine/platform/FileSystem.h"

namespace Tolq::Engine {

class IdbFileSystem final : public PosixFileSystem {
public:
    static constexpr const char* kFolder = "/data";
    IdbFileSystem();
    std::filesystem::path DefaultDataFolder(const std::string& applicationId) const override;
    bool WriteAtomic(const std::filesystem::path& file, std::string_view data, bool shared,
                     WriteStep failAfter, std::string* error) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error) override;
    const char* Name() const override { return "idbfs"; }
};

}  // namespace Tolq::Engine
