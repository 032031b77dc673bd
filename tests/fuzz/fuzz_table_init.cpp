// A table's Init on arbitrary text: it loads, refuses with a log line, or throws TQTableError;
// nothing else (no crash, no other exception, no leak).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/data/ConfigManagers.h"

namespace {

template <class Manager>
void Load(const Tolq::TQTextAsset& text) {
    Manager manager;  // a fresh table each time: the managers load once
    try {
        manager.Init(text);
    } catch (const Tolq::TQTableError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Tolq::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Tolq::TQTextAsset text{"Fuzz/Table",
                                 std::string(reinterpret_cast<const char*>(data), size)};
    // Records of every field kind: strings, numbers, booleans, arrays, language maps; one and
    // group keys; derived lists.
    Load<Game::LevelVoCfgMgr>(text);
    Load<Game::SayVoCfgMgr>(text);
    Load<Game::SignVoCfgMgr>(text);
    Load<Game::AnswerVoCfgMgr>(text);
    Load<Game::ChapterStageVoCfgMgr>(text);
    Load<Game::BagItemVoCfgMgr>(text);
    return 0;
}
