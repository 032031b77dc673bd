/*
 * Gives the table manager templates their shared start check and log lines. Each Init asks Begin
 * before it parses, and the one-key and two-key tables report a repeat through LogMultiKey or
 * LogMultiKey2. InitOrLog wraps an Init and turns a table error into a logged false.
 */
#include "framework/data/TQCfgManagers.h"

#include "framework/data/TQTableReader.h"

namespace Tolq::TableLoad {

namespace {
const char* NameOf(const TQTextAsset& text) {
    return text.path.empty() ? "(unnamed)" : text.path.c_str();
}
}  // namespace

bool Begin(const TQTextAsset& text, bool loaded) {
    if (text.text.empty()) {
        Log::Error(Cat("[ERROR] Failed to init TabManager:", NameOf(text), ", text is null"));
        return false;
    }
    // loaded means the manager's table holds records, so a manager whose text gave none may be
    // loaded again.
    if (loaded) {
        Log::Error(Cat("[ERROR] Failed to init TabManager:", NameOf(text), ", already inited"));
        return false;
    }
    return true;
}

void LogMultiKey(const TQTextAsset& text, const std::string& key, std::size_t index) {
    Log::Error(Cat("[ERROR] Failed to init TabManager:", NameOf(text), ", multi key:", key,
                   ", line:", RecordLineText(text.text, index)));
}

void LogMultiKey2(const TQTextAsset& text, const std::string& key1, const std::string& key2,
                  std::size_t index) {
    Log::Error(Cat("[ERROR] Failed to init TabManager:", NameOf(text), ", multi key1:", key1,
                   ", key2:", key2, ", line:", RecordLineText(text.text, index)));
}

}  // namespace Tolq::TableLoad

namespace Tolq {

bool InitOrLog(IConfigManager& manager, const TQTextAsset& text) {
    try {
        return manager.Init(text);
    } catch (const TQTableError& e) {
        // Other exception types pass through to the caller.
        Log::Error(e.what());
        return false;
    }
}

}  // namespace Tolq
