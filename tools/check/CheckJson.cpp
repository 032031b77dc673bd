/*
 * Lenient lookups over parsed JSON: a missing key, a wrong type or a non-object comes back as
 * nothing instead of throwing, so callers can probe content of any shape.
 */
#include "tools/check/CheckJson.h"

#include <exception>

#include "engine/core/Resources.h"

namespace TolqTools {

using Tolq::Engine::Resources;

// The result points into j, so it is good only while j lives unmodified.
const Json* Member(const Json& j, const char* name) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

std::optional<std::string> ConstString(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}

std::optional<std::int64_t> ConstInt(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    if (!m || !m->is_number_integer()) return std::nullopt;
    return m->get<std::int64_t>();
}

bool ConstTrue(const Json& j, const char* name) {
    const Json* m = Member(j, name);
    return m && m->is_boolean() && m->get<bool>();
}

std::optional<Json> ReadJson(const std::string& path, std::string_view ext) {
    auto file = Resources::Find(path, {ext});
    if (!file) return std::nullopt;
    try {
        // The two flags let parse throw, which the catch turns into nothing, and make it skip
        // comments in the file.
        return Json::parse(Resources::ReadFile(*file), nullptr, true, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// With both keys present, the "objects" entries come first and "root" last.
Json RootObjects(const Json& doc) {
    Json roots = Json::array();
    if (const Json* objects = Member(doc, "objects"); objects && objects->is_array())
        roots = *objects;
    if (const Json* root = Member(doc, "root")) roots.push_back(*root);
    return roots;
}

}  // namespace TolqTools
