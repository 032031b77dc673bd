#pragma once
// The UI's own texts: labels, captions and hints by key, one text per language code ("zh-cn",
// "zh-hk", "jp", "ko", "en"). The tables are every ".json" under Configs/UIText, each a JSON array
// of {"Key": ..., "LangTxt": {code: text}}, read on the first lookup. Choosing by code: a table
// without the code gives its "en" text; the code with an empty text gives the "zh-cn" text.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"

namespace Tolq {

class TQLang {
public:
    using LangMap = std::map<std::string, std::string>;
    struct Entry {
        std::string file;  // the table it came from ("Configs/UIText/scenes.json")
        LangMap texts;
    };

    static constexpr std::string_view Folder = "Configs/UIText";

    // The key's text in the current language. A key without a table entry, or whose entry has no
    // text for the language even after falling back, gives the key itself, logged once per key.
    static std::string Text(std::string_view key);
    static std::string Text(std::string_view key, std::string_view lang);
    // Text(key) with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
    // The code's text from one language map, or empty: the choice described above.
    static std::string Pick(const LangMap& texts, std::string_view lang);

    // The code texts are chosen for. The game installs its own device-language rule; without one
    // a Chinese device gives "zh-cn" and any other "en".
    static std::string Language();
    static void SetLanguageSource(Delegate<std::string()> source);

    static const Entry* Find(std::string_view key);
    // Every entry by key (the tables are read first if they have not been).
    static const std::map<std::string, Entry, std::less<>>& Entries();

    // Reads the tables again and forgets which keys were reported; labels pick their text again
    // when they are next enabled. For tools, tests and a change of the device language.
    static void Reload();
    // Changes on every Reload, so labels can tell that what they show is stale.
    static int Revision();
};

}  // namespace Tolq
