// Reading a save file from arbitrary bytes: as cipher text (the file as stored) and as the
// plaintext JSON behind it. Either it is read, or it is reported unreadable; a record that reads
// writes back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/data/TQSaveData.h"
#include "game/data/UserData.h"

namespace {

Tolq::TQSaveData& Save() {
    static Tolq::TQSaveData* save = [] {
        auto* s = new Tolq::TQSaveData();
        s->Init("com.tolqstudio.storypuzzle");
        return s;
    }();
    return *save;
}

void Parse(std::string_view text) {
    try {
        const Game::UserData d = Game::UserData::FromJson(text, "UserData.tolq");
        const std::string once = d.ToJson();
        const std::string twice = Game::UserData::FromJson(once, "UserData.tolq").ToJson();
        if (once != twice) __builtin_trap();
    } catch (const Game::UserDataError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Tolq::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = Save().Decode(bytes);
    if (read.status == Tolq::TQSaveData::ReadStatus::Ok) Parse(read.text);
    Parse(bytes);
    return 0;
}
