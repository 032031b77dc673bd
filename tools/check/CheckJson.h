#pragma once
// Reading content files as plain data: the checks look at what a file says without building it,
// and leave broken files to their loaders, which report them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Serialize.h"

namespace TolqTools {

using Tolq::Engine::Json;

const Json* Member(const Json& j, const char* name);
std::optional<std::string> ConstString(const Json& j, const char* name);
std::optional<std::int64_t> ConstInt(const Json& j, const char* name);
bool ConstTrue(const Json& j, const char* name);
// A resource file's JSON (path without extension); nothing when it is missing or broken.
std::optional<Json> ReadJson(const std::string& path, std::string_view ext);

// Every object of a scene or prefab document with its path from the file's root.
template <class F>
void ForEachObject(const Json& obj, const std::string& parent, const F& f) {
    if (!obj.is_object()) return;
    const std::string name = ConstString(obj, "name").value_or("");
    const std::string path = parent.empty() ? name : parent + "/" + name;
    f(obj, path);
    if (const Json* children = Member(obj, "children"); children && children->is_array())
        for (const Json& c : *children) ForEachObject(c, path, f);
}

// The root objects of a scene ("objects") or prefab ("root") document.
Json RootObjects(const Json& doc);

}  // namespace TolqTools
