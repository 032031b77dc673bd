/*
 * Keeps named save files, encrypted, in the platform's persistent data folder, with a backup of
 * the previous good one. WriteData encrypts the text, stages the current file as a coming backup,
 * writes the new file and only then puts the staged copy in the backup's place. Reading goes
 * through Read and Decode, which tell a missing file from a damaged one. Both directions use the
 * key set by Init, so it must be set first and stay the same for existing files.
 */
#include "framework/data/TQSaveData.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "framework/data/TQEncrypt.h"

namespace Tolq {

namespace fs = std::filesystem;
namespace Platform = Engine::Platform;

void TQSaveData::Init(std::string_view key) {
    auto bytes = TQEncrypt::BytesOf(key);
    m_bkey.assign(bytes.begin(), bytes.end());
}

// Turns a name into a path directly inside the data folder, and throws for names such as "a/b" or
// "..". The explicit length 3 makes the zero byte part of the refused set.
fs::path TQSaveData::PathOf(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        throw std::invalid_argument("TQSaveData: '" + std::string(name) +
                                    "' is not a plain file name");
    return Platform::PersistentDataPath() / std::string(name);
}

bool TQSaveData::isExists(std::string_view name) const {
    return Platform::FileExists(PathOf(name));
}

// Returns the staged copy's path, or an empty path when there is nothing fit to keep; WriteData
// then goes on without renewing the backup.
fs::path TQSaveData::stageBackup(std::string_view name, const fs::path& file) const {
    // A damaged file never becomes the backup: the last good copy is worth more.
    std::string error;
    const auto old = Platform::ReadFile(file, &error);
    if (!old || Decode(*old).status != ReadStatus::Ok) {
        Log::Warning(
            Cat("TQSaveData: ", file.string(), " is unreadable; the backup is kept as it is"));
        return {};
    }
    // Linked (or copied) rather than moved, so the save file itself is never absent.
    fs::path staged = PathOf(BackupName(name));
    staged += ".tmp";
    std::error_code ec;
    // A staged copy left by an interrupted write would make create_hard_link fail, so it goes
    // first.
    fs::remove(staged, ec);
    fs::create_hard_link(file, staged, ec);
    // Some file systems have no hard links, so a plain copy is the fallback.
    if (ec) {
        ec.clear();
        fs::copy_file(file, staged, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        Log::Warning(
            Cat("TQSaveData: cannot keep a backup of ", file.string(), ": ", ec.message()));
        fs::remove(staged, ec);
        return {};
    }
    return staged;
}

bool TQSaveData::WriteData(std::string_view name, std::string_view data) {
    const fs::path file = PathOf(name);
    const auto bytes = TQEncrypt::Encrypt(data, std::span<const std::uint8_t>(m_bkey));
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The file being replaced becomes the backup once the new one is in place; until then the
    // previous backup stays, so a failed write never costs the last good copy.
    const fs::path staged = Platform::FileExists(file) ? stageBackup(name, file) : fs::path();
    std::string error;
    const bool written = Platform::WriteFileAtomic(file, raw, &error);
    if (!staged.empty()) {
        std::error_code ec;
        // A write can report failure although the new content is in place. Reading it back settles
        // that: if it matches, the staged copy is the previous version and becomes the backup;
        // otherwise it is dropped and the old backup stays.
        if (written || Platform::ReadFile(file) == std::optional<std::string>(std::string(raw))) {
            fs::rename(staged, PathOf(BackupName(name)), ec);
            if (ec)
                Log::Warning(
                    Cat("TQSaveData: cannot keep a backup of ", file.string(), ": ", ec.message()));
        }
        // After a successful rename there is nothing left under this name, and the call does
        // nothing.
        fs::remove(staged, ec);
    }
    if (!written) {
        Log::Error(Cat("TQSaveData: cannot write ", file.string(), ": ", error));
        return false;
    }
    ++m_writes;
    return true;
}

TQSaveData::ReadResult TQSaveData::Read(std::string_view name) const {
    ReadResult r;
    const fs::path file = PathOf(name);
    if (!Platform::FileExists(file)) return r;
    // Set before reading, so a file that exists but cannot be read counts as damaged, not missing.
    r.status = ReadStatus::Damaged;
    std::string error;
    auto raw = Platform::ReadFile(file, &error);
    if (!raw) {
        r.error = error;
        return r;
    }
    return Decode(*raw);
}

// Zero bytes decode as Ok with empty text, which matches WriteData: empty text encrypts to zero
// bytes.
TQSaveData::ReadResult TQSaveData::Decode(std::string_view bytes) const {
    ReadResult r;
    r.status = ReadStatus::Damaged;
    auto text = TQEncrypt::DecryptToString(TQEncrypt::BytesOf(bytes),
                                           std::span<const std::uint8_t>(m_bkey));
    if (!text) {
        r.error = "cannot be decrypted (damaged, cut short or made with another key)";
        return r;
    }
    // A second test, for wrong-key output that passed the length check by chance.
    if (!IsValidUtf8(*text)) {
        r.error = "decrypts to bytes that are not UTF-8 text (damaged or made with another key)";
        return r;
    }
    r.status = ReadStatus::Ok;
    r.text = std::move(*text);
    return r;
}

std::optional<std::string> TQSaveData::ReadData(std::string_view name) const {
    ReadResult r = Read(name);
    // Only damage gives nullopt; a missing file gives the default text of ReadResult. Callers that
    // must tell missing from empty use Read.
    if (r.status == ReadStatus::Damaged) return std::nullopt;
    return std::move(r.text);
}

// Renames a damaged file out of the way and returns its new name, or an empty string when the
// rename fails.
std::string TQSaveData::MoveAside(std::string_view name) {
    const fs::path file = PathOf(name);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // UTC digits and letters only, so the new name passes PathOf; the 16 characters and the
    // terminator fit the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = std::string(name) + ".damaged-" + stamp;
    // Two damaged files within one second keep distinct names.
    for (int i = 2; Platform::FileExists(PathOf(target)); ++i)
        target = std::string(name) + ".damaged-" + stamp + "-" + std::to_string(i);
    std::string error;
    if (!Platform::RenameFile(file, PathOf(target), &error)) {
        Log::Error(Cat("TQSaveData: cannot move ", file.string(), " aside: ", error));
        return {};
    }
    return target;
}

}  // namespace Tolq
