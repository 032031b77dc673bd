/*
 * Checks the UI text tables and the labels that use them, and logs each problem as an error
 * instead of returning it. CheckUITexts loads the tables again, tests each key's Chinese and
 * English text, and then has CheckLabels go through prefabs and scenes. Walk follows each object
 * tree and looks at an object's Text and TQLangText components together. The reload has to come
 * first, because labels are looked up in the tables it fills.
 */
#include "tools/check/LangCheck.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/ui/lang/TQLang.h"

namespace TolqTools {

using namespace Tolq;
using namespace Tolq::Engine;
using Json = nlohmann::json;

namespace {

// A text a player reads as words: any Chinese character, or two Latin letters in a row. Numbers,
// symbols and single letters ("S", "+10", "05:00") are placeholders code fills in.
bool HasWords(std::string_view s) {
    // Whether the byte before was a Latin letter. "OK" counts as words at its second letter; "S1a"
    // does not, because the digit sets this back.
    bool letter = false;
    for (unsigned char c : s) {
        if (c >= 0xE3 && c <= 0xE9) return true;  // lead bytes of U+3000..U+9FFF
        const bool latin = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (latin && letter) return true;
        letter = latin;
    }
    return false;
}

// A half-width '!' or '?' right after a Chinese character: Chinese takes the full-width marks.
char HalfWidthMark(std::string_view s) {
    // Characters in this range take three bytes in UTF-8, so the lead byte stands three before the
    // mark. For 好! the bytes are E5 A5 BD 21: at i = 3 the mark is found and s[0] is E5.
    for (std::size_t i = 3; i < s.size(); ++i) {
        const auto lead = static_cast<unsigned char>(s[i - 3]);
        if ((s[i] == '!' || s[i] == '?') && lead >= 0xE3 && lead <= 0xE9) return s[i];
    }
    return 0;
}

// The object's path in the file, for messages.
void Walk(const Json& object, const std::string& path, const std::string& file) {
    if (!object.is_object()) return;
    // An unnamed object appears as "?" in the path, so a label under it can still be placed.
    const std::string name = object.value("name", std::string("?"));
    const std::string here = path.empty() ? name : path + "/" + name;
    const Json* text = nullptr;
    const Json* lang = nullptr;
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const Json& c : *it) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", std::string());
            if (type == "Text") text = &c;
            if (type == "TQLangText") lang = &c;
        }
    // The key decides when there is one: an object with a TQLangText may have any written text, as
    // only its key is checked.
    if (lang) {
        const auto key = lang->find("m_Key");
        if (key == lang->end() || !key->is_string() || key->get<std::string>().empty())
            Log::Error(Cat(file, ": '", here, "': TQLangText without a key"));
        else if (!TQLang::Find(key->get<std::string>()))
            Log::Error(Cat(file, ": '", here, "': text key '", key->get<std::string>(),
                           "' is in no table under ", TQLang::Folder));
    } else if (text) {
        const auto t = text->find("text");
        if (t != text->end() && t->is_string() && HasWords(t->get<std::string>()))
            Log::Error(Cat(file, ": '", here, "': the label shows the written text \"",
                           t->get<std::string>(), "\"; give it a TQLangText key"));
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const Json& child : *it) Walk(child, here, file);
}

// `folder` limits the search, and an empty one stands for the whole resource root.
void CheckLabels(std::string_view folder, std::string_view ext) {
    for (const std::string& path : Resources::List(folder, ext)) {
        const std::string file = path + std::string(ext);
        const auto found = Resources::Find(path, {ext});
        if (!found) continue;
        // Parsing with exceptions off gives a discarded value for broken JSON, so one bad file
        // does not stop the others.
        const Json doc = Json::parse(Resources::ReadFile(*found), nullptr, false);
        if (doc.is_discarded()) continue;  // the loaders report broken files
        // A file may hold its objects under "root" as a single tree or under "objects" as a list;
        // both are looked at.
        if (auto it = doc.find("root"); it != doc.end()) Walk(*it, "", file);
        if (auto it = doc.find("objects"); it != doc.end() && it->is_array())
            for (const Json& o : *it) Walk(o, "", file);
    }
}

}  // namespace

// Runs on the freshly loaded tables, and takes prefabs from anywhere but scenes from the Scenes
// folder only.
void CheckUITexts() {
    TQLang::Reload();
    for (const auto& [key, entry] : TQLang::Entries())
        for (const char* code : {"zh-cn", "en"}) {
            auto it = entry.texts.find(code);
            // A missing and an empty text are the same finding. The mark is tested only after
            // this, where there is a text to look at.
            if (it == entry.texts.end() || it->second.empty())
                Log::Error(Cat(entry.file, ": key '", key, "' has no \"", code, "\" text"));
            else if (const char mark =
                         std::string_view(code) == "zh-cn" ? HalfWidthMark(it->second) : 0)
                Log::Error(Cat(entry.file, ": key '", key, "': \"", it->second,
                               "\" has a half-width '", mark, "' after Chinese; write '",
                               mark == '!' ? "！" : "？", "'"));
        }
    CheckLabels("", ".prefab.json");
    CheckLabels("Scenes", ".scene.json");
}

}  // namespace TolqTools
