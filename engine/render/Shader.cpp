/*
 * Keeps one process-wide table of shaders by name and another that numbers property names.
 * Register stamps each property with its number and stores the shader; Find goes through TryFind,
 * whose first call also brings in the built-in shaders. Lookups by property then compare ints
 * instead of strings.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace Tolq::Engine {

void RegisterBuiltinShaders();  // ShaderLibrary.cpp

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
    bool builtins = false;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

// An id is the name's index in names, so the first new name gets 0 and the next 1. Entries are
// never removed or reordered, which keeps ids valid and lets IDToName index directly.
int Shader::PropertyToID(std::string_view name) {
    auto& r = R();
    auto it = r.ids.find(name);
    if (it != r.ids.end()) return it->second;
    const int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id) {
    static const std::string none;
    auto& r = R();
    return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[static_cast<std::size_t>(id)]
                                                            : none;
}

std::shared_ptr<Shader> Shader::Register(ShaderDesc desc) {
    for (auto& p : desc.properties) p.id = PropertyToID(p.name);
    auto s = std::make_shared<Shader>(std::move(desc));
    // A second shader of the same name replaces the first here; holders of the old pointer keep
    // the old one.
    R().shaders[s->name()] = s;
    return s;
}

std::shared_ptr<Shader> Shader::TryFind(std::string_view name) {
    auto& r = R();
    if (!r.builtins) {
        // Set before the call, so a lookup made during registration would not start it again.
        r.builtins = true;
        RegisterBuiltinShaders();
    }
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto s = TryFind(name);
    if (!s) Log::Error(Cat("Shader::Find: no shader named '", name, "'"));
    return s;
}

// The bit is the keyword's place in the list: the single keyword of "TolqUI/Default" gives 0. The
// mask has 32 bits, so a keyword at index 32 or later counts as absent.
int Shader::KeywordBit(std::string_view keyword) const {
    for (std::size_t i = 0; i < desc_.keywords.size() && i < 32; ++i)
        if (desc_.keywords[i] == keyword) return static_cast<int>(i);
    return -1;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (auto& p : desc_.properties)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace Tolq::Engine
