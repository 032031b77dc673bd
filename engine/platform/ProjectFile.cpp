/*
 * Turns the project's JSON file into a ProjectFile, checking each known key as it goes. Anything
 * unreadable, malformed or of the wrong type ends in a ContentError that names the file, so a
 * caller gets a complete result or none. Only the application identifier is required.
 */
#include "engine/platform/ProjectFile.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Tolq::Engine {

ProjectFile ProjectFile::Read(const std::filesystem::path& file) {
    std::string err;
    const auto text = Platform::ReadFile(file, &err);
    if (!text) throw ContentError({file.string()}, "cannot be read: " + err);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        throw ContentError({file.string()}, e.what());
    }
    auto bad = [&](const std::string& what) { return ContentError({file.string()}, what); };
    if (!j.is_object()) throw bad("needs an object of build settings");
    ProjectFile p;
    const auto id = j.find("applicationIdentifier");
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
        throw bad("needs \"applicationIdentifier\"");
    p.applicationIdentifier = id->get<std::string>();
    // The default holds only when the key is absent; an empty or non-text value is an error.
    p.firstScene = "Boot";
    if (const auto first = j.find("firstScene"); first != j.end()) {
        if (!first->is_string() || first->get<std::string>().empty())
            throw bad("\"firstScene\" must name a scene");
        p.firstScene = first->get<std::string>();
    }
    // An absent list leaves out empty, while a single empty or non-text entry rejects the whole
    // file.
    const auto names = [&](const char* key, const char* what, std::vector<std::string>& out) {
        const auto list = j.find(key);
        if (list == j.end()) return;
        const auto wrong = [&] { return bad(Cat("\"", key, "\" must be a list of ", what)); };
        if (!list->is_array()) throw wrong();
        for (const auto& s : *list) {
            if (!s.is_string() || s.get<std::string>().empty()) throw wrong();
            out.push_back(s.get<std::string>());
        }
    };
    names("scenes", "scene names", p.scenes);
    names("startPictures", "picture resource paths", p.startPictures);
    // Each top-level string becomes a setting, including the identifier and a firstScene that was
    // given, but not the default "Boot". Numbers, lists and other values are passed over.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) p.settings.emplace_back(it.key(), it->get<std::string>());
    return p;
}

}  // namespace Tolq::Engine
