// A scene or prefab document from arbitrary text: it builds, or it is refused with a
// SceneDataError; nothing else (no crash, no other exception, no leak), and a refused object
// tree leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/render/Renderer.h"

using namespace Tolq::Engine;

namespace {

std::size_t RootCount() {
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    return roots.size();
}

void DestroyAll() {
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    for (GameObject* r : roots) GameObject::DestroyImmediate(r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Tolq::Log::SetEcho(false);
    // Sprite, font and material references resolve against the real resources.
    Resources::SetRoot(std::string(TOLQ_SOURCE_ASSETS) + "/Resources");
    Renderer::InitNull(640, 1136);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Json doc = SceneData::Parse(text, "Fuzz.scene.json");
        if (doc.is_object() && doc.contains("root")) {
            const std::size_t before = RootCount();
            try {
                SceneData::Build(doc["root"], "Fuzz.prefab.json", nullptr);
            } catch (const SceneDataError&) {
                if (RootCount() != before) __builtin_trap();  // a refused tree left objects
            }
        } else {
            SceneData::BuildScene(doc, "Fuzz.scene.json");
        }
    } catch (const SceneDataError&) {
    }
    DestroyAll();
    return 0;
}
