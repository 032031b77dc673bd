/*
 * Keeps the loaded sprite atlases in a map, keyed by the last part of their resource path, and
 * looks sprites up in one of them or in all. Failures are logged or returned as null, so a caller
 * of GetSprite must check the result.
 */
#include "game/level/EXAtlasManager.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace Game {

using Tolq::Cat;
using Tolq::Engine::Sprite;
using Tolq::Engine::SpriteAtlas;

// "ui/level/props" gives "props"; a path without a slash is returned whole.
std::string EXAtlasManager::AtlasName(std::string_view atlasfile) {
    const auto slash = atlasfile.rfind('/');
    return std::string(slash == std::string_view::npos ? atlasfile : atlasfile.substr(slash + 1));
}

namespace {
// The atlas resource, or empty with the reason logged when it is broken.
std::shared_ptr<SpriteAtlas> LoadLogged(const std::string& atlasfile) {
    // A load that throws ends here as null, so the callers need only one check.
    try {
        return SpriteAtlas::LoadResource(atlasfile);
    } catch (const std::exception& e) {
        Tolq::Log::Error(Cat("EXAtlasManager: ", e.what()));
        return nullptr;
    }
}
}  // namespace

void EXAtlasManager::LoadAtlas(const std::string& atlasfile) {
    std::shared_ptr<SpriteAtlas> atlas = LoadLogged(atlasfile);
    if (!atlas) return;
    const std::string name = AtlasName(atlasfile);
    // A second atlas of the same name would hide the pictures of the first: refuse it loudly
    // instead of failing the caller.
    if (auto it = m_Atlas.find(name); it != m_Atlas.end()) {
        // A different object under this name is a clash, the same object a repeated load; either
        // way the map stays unchanged.
        if (it->second != atlas)
            Tolq::Log::Error(Cat("EXAtlasManager: an atlas named '", name, "' is already loaded (",
                                 it->second->ResourcePath(), "); '", atlasfile, "' is not added"));
        else
            Tolq::Log::Error(Cat("EXAtlasManager: atlas '", atlasfile, "' is already loaded"));
        return;
    }
    m_Atlas.emplace(name, std::move(atlas));
}

void EXAtlasManager::RemoveAtlas(const std::string& atlasfile) {
    std::shared_ptr<SpriteAtlas> atlas = LoadLogged(atlasfile);
    if (atlas) m_Atlas.erase(AtlasName(atlasfile));
}

// The first atlas in the map's order that has the sprite wins, so use the other overload when
// several share a sprite name.
std::shared_ptr<Sprite> EXAtlasManager::GetSprite(std::string_view spriteName) const {
    for (auto& [name, atlas] : m_Atlas)
        if (auto s = atlas->GetSprite(spriteName)) return s;
    return nullptr;
}

std::shared_ptr<Sprite> EXAtlasManager::GetSprite(std::string_view spriteName,
                                                  std::string_view atlasName) const {
    // Expects the short name that AtlasName produces, not the full path; an unknown name gives
    // null.
    auto it = m_Atlas.find(atlasName);
    return it == m_Atlas.end() ? nullptr : it->second->GetSprite(spriteName);
}

}  // namespace Game
