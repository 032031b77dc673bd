#pragma once
// Sprite atlases by name, for item pictures: an atlas resource is registered under its own name
// (the last part of its path) and pictures are looked up by name across the loaded atlases.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"

namespace Tolq::Engine {
class Sprite;
class SpriteAtlas;
}  // namespace Tolq::Engine

namespace Game {

class EXAtlasManager : public Tolq::TQSingleton<EXAtlasManager> {
public:
    EXAtlasManager() = default;

    // Loads the atlas at a resource path and registers it; nothing when there is no such atlas.
    // An atlas whose name is already registered is refused with a logged error.
    void LoadAtlas(const std::string& atlasfile);
    // Unregisters the atlas at that path, when it exists.
    void RemoveAtlas(const std::string& atlasfile);
    // The picture from the first loaded atlas (in name order) that has it; empty when none has.
    std::shared_ptr<Tolq::Engine::Sprite> GetSprite(std::string_view spriteName) const;
    // The picture from the named atlas; empty when that atlas is not loaded or lacks it.
    std::shared_ptr<Tolq::Engine::Sprite> GetSprite(std::string_view spriteName,
                                                    std::string_view atlasName) const;

    const std::map<std::string, std::shared_ptr<Tolq::Engine::SpriteAtlas>, std::less<>>& Atlases()
        const {
        return m_Atlas;
    }
    // The name an atlas resource is registered under ("Atlas/items" → "items").
    static std::string AtlasName(std::string_view atlasfile);

private:
    std::map<std::string, std::shared_ptr<Tolq::Engine::SpriteAtlas>, std::less<>> m_Atlas;
};

}  // namespace Game
