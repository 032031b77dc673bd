#pragma once
// Named files in the persistent data folder, encrypted with TQEncrypt under the key given to
// Init. Writes are atomic (temporary file, sync, rename, folder sync) and keep the file they
// replace as "<name>.bak" once the new file is in place, so a crash or a damaged file never
// costs more than the last save. A file that does not read back never becomes the backup.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"

namespace Tolq {

class TQSaveData : public TQSingleton<TQSaveData> {
public:
    enum class ReadStatus { Missing, Ok, Damaged };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the plaintext when Ok
        std::string error;  // why the file could not be read when Damaged
    };

    // The key bytes are the UTF-8 bytes of key (fitted to 16 bytes by the cipher).
    void Init(std::string_view key);

    // Names are plain file names ("UserData.tolq"); anything with a folder part or ".." throws
    // std::invalid_argument.
    bool isExists(std::string_view name) const;
    // Encrypts and writes the file; the previous file, when it reads back, becomes "<name>.bak".
    // False (and a logged error) when the file system refuses: the previous file and the backup
    // then stay as they were.
    bool WriteData(std::string_view name, std::string_view data);
    // The decrypted text; empty text when the file does not exist, nullopt when it cannot be read
    // or decrypted or is not UTF-8 text.
    std::optional<std::string> ReadData(std::string_view name) const;
    // The same with the reason.
    ReadResult Read(std::string_view name) const;

    // The plaintext of a file's bytes under this instance's key, as Read reports it.
    ReadResult Decode(std::string_view bytes) const;

    // Moves a damaged file aside as "<name>.damaged-<UTC time>" (kept for the player's support)
    // and returns the new name; empty when the file could not be moved.
    std::string MoveAside(std::string_view name);

    static std::string BackupName(std::string_view name) { return std::string(name) + ".bak"; }
    std::filesystem::path PathOf(std::string_view name) const;
    // Files written by this instance (diagnostics and tests).
    std::uint64_t Writes() const { return m_writes; }

private:
    // A link (or copy) of the file to replace beside the backup, committed once the new file is
    // in place; empty when there is none to keep.
    std::filesystem::path stageBackup(std::string_view name,
                                      const std::filesystem::path& file) const;

    std::vector<std::uint8_t> m_bkey;
    std::uint64_t m_writes = 0;
};

}  // namespace Tolq
