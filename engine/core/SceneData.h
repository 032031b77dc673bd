#pragma once
// Scene and prefab files: trees of objects with transforms and reflected components.
//   {"name": "Box", "tag": "Untagged", "active": true,
//    "transform": {"type": "Transform", "position": [0, 0, 0]},
//    "components": [{"type": "TQButtonScale", "scale": 1.1}],
//    "children": [ ... ]}
// A scene file is {"objects": [ ... ]}; a prefab file is {"root": { ... }}.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Serialize.h"

namespace Tolq::Engine {

class GameObject;

// A parsed prefab resource ("Prefab/GameUI" → Prefab/GameUI.prefab.json).
class Prefab {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".prefab.json"};
    static std::shared_ptr<Prefab> LoadFromFile(const std::string& path,
                                                const std::filesystem::path& file);
    static std::shared_ptr<Prefab> LoadResource(const std::string& path);

    Prefab(std::string path, Json root) : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& ResourcePath() const { return path_; }
    const Json& RootJson() const { return root_; }

    // A new instance under parent (nullptr: the active scene's root).
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    std::string path_;
    Json root_;
};

namespace SceneData {
// Builds an object tree from its JSON under parent; throws SceneDataError naming file and path.
// Nothing is left behind when it throws.
GameObject* Build(const Json& object, const std::string& file, GameObject* parent);
// Builds every root of a scene document into the active scene.
void BuildScene(const Json& doc, const std::string& file);
// Loads "Scenes/<name>" from the resources into the active scene. False when there is no file.
bool LoadSceneResource(const std::string& name);
// The JSON of an object tree (inverse of Build).
Json Save(const GameObject* root);
// Parses JSON text, reporting errors with the file name and position.
Json Parse(std::string_view text, const std::string& file);
}  // namespace SceneData

}  // namespace Tolq::Engine
