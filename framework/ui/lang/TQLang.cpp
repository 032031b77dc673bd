/*
 * Serves UI texts by key from tables read on the first lookup into one process-wide State. Text
 * finds the key's entry, lets Pick choose among its languages and falls back to the key itself.
 * Language and SetLanguageSource use the same State but do not cause the tables to be read. The
 * revision number lets labels notice that a reload or a new language source has made their text
 * stale.
 */
#include "framework/ui/lang/TQLang.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/data/TQTableReader.h"
#include "framework/utility/TQUtility.h"

namespace Tolq {

namespace {

struct TQLangVo {
    std::string Key;
    TQLang::LangMap LangTxt;
};

struct State {
    std::map<std::string, TQLang::Entry, std::less<>> entries;
    std::set<std::string, std::less<>> reported;
    Delegate<std::string()> source;
    bool loaded = false;
    int revision = 0;
};

State& state() {
    static State s;
    return s;
}

void Load(State& s) {
    // Set before reading, so an empty folder or a broken table is not read again on every lookup;
    // Reload is the way to try again.
    s.loaded = true;
    s.entries.clear();
    const std::vector<std::string> files = Engine::Resources::List(TQLang::Folder, ".json");
    if (files.empty()) Log::Warning(Cat("TQLang: no UI text tables under ", TQLang::Folder));
    for (const std::string& path : files) {
        const TQTextAsset asset = TQTextAsset::Load(path);
        const std::string file = path + ".json";
        std::vector<std::shared_ptr<TQLangVo>> records;
        try {
            records =
                ReadTable<TQLangVo>(asset, std::make_tuple(Field("Key", &TQLangVo::Key),
                                                           Field("LangTxt", &TQLangVo::LangTxt)));
        } catch (const std::exception& e) {
            // One broken table loses its own texts only; its labels show their keys.
            Log::Error(Cat("TQLang: ", file, ": ", e.what()));
            continue;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            TQLangVo& r = *records[i];
            if (r.Key.empty()) {
                Log::Error(Cat("TQLang: ", file, ": record ", i, " has no Key"));
                continue;
            }
            // The texts are moved out of the record even when the key is a duplicate, but the key
            // is copied and stays usable in the message. For a duplicate, it points at the earlier
            // entry, so its file is the one that won.
            auto [it, added] =
                s.entries.try_emplace(r.Key, TQLang::Entry{file, std::move(r.LangTxt)});
            if (!added)
                Log::Error(Cat("TQLang: ", file, ": key '", r.Key, "' is already in ",
                               it->second.file, "; the first one is kept"));
        }
    }
}

State& loaded() {
    State& s = state();
    if (!s.loaded) Load(s);
    return s;
}

std::string TextOf(const TQLang::LangMap& map, std::string_view code) {
    auto it = map.find(std::string(code));
    return it == map.end() ? std::string() : it->second;
}

}  // namespace

// A missing code and an empty text take different paths: with "en" = "Start" and "ko" = "", asking
// for "jp" gives "Start", while "ko" looks for "zh-cn" and comes back empty.
std::string TQLang::Pick(const LangMap& texts, std::string_view lang) {
    auto it = texts.find(std::string(lang));
    if (it == texts.end()) return TextOf(texts, "en");
    return it->second.empty() ? TextOf(texts, "zh-cn") : it->second;
}

std::string TQLang::Text(std::string_view key) {
    return Text(key, Language());
}

std::string TQLang::Text(std::string_view key, std::string_view lang) {
    State& s = loaded();
    auto it = s.entries.find(key);
    std::string text = it == s.entries.end() ? std::string() : Pick(it->second.texts, lang);
    if (!text.empty()) return text;
    // insert reports true only for a key not yet in the set, so repeated lookups log once. The
    // language is not part of the record.
    if (s.reported.insert(std::string(key)).second) {
        if (it == s.entries.end())
            Log::Error(Cat("TQLang: no UI text '", key, "' under ", Folder));
        else
            Log::Error(
                Cat("TQLang: ", it->second.file, ": '", key, "' has no text for '", lang, "'"));
    }
    return std::string(key);
}

std::string TQLang::Format(std::string_view key, std::initializer_list<std::string_view> args) {
    std::string text = Text(key);
    std::size_t n = 0;
    for (std::string_view arg : args) {
        const std::string mark = Cat("{", n++, "}");
        // The search resumes behind the inserted argument; otherwise an argument containing its
        // own mark, such as "{0}" for the first, would be replaced without end.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}

std::string TQLang::Language() {
    const State& s = state();
    if (s.source) return s.source();
    return TQUtility::IsChinese() ? "zh-cn" : "en";
}

// Entries hold all their languages, so the tables need no new read; the raised revision is enough.
// An empty delegate brings back the device rule in Language.
void TQLang::SetLanguageSource(Delegate<std::string()> source) {
    State& s = state();
    s.source = std::move(source);
    ++s.revision;
}

// The pointer refers into the map and is valid until Reload clears it.
const TQLang::Entry* TQLang::Find(std::string_view key) {
    const auto& entries = loaded().entries;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

const std::map<std::string, TQLang::Entry, std::less<>>& TQLang::Entries() {
    return loaded().entries;
}

void TQLang::Reload() {
    State& s = state();
    s.reported.clear();
    Load(s);
    ++s.revision;
}

int TQLang::Revision() {
    return state().revision;
}

}  // namespace Tolq
