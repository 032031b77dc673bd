#pragma once
// Scenes: a registry by name, single-scene loading at the end of the frame, the active scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"

namespace Tolq::Engine {

class GameObject;

// A scene as callers see it: a handle (0 = none) and a name.
struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

struct SceneRecord {
    Scene scene;
    std::vector<std::unique_ptr<GameObject>> roots;
    SceneRecord();
    ~SceneRecord();
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // A scene built by code (tests, tools). Scenes without a builder load from
    // "Scenes/<name>.scene.json" in the resources.
    static void RegisterScene(std::string name, Builder builder);
    static bool SceneExists(std::string_view name);
    // Every scene that can be loaded: the registered builders and the scene files, sorted.
    static std::vector<std::string> SceneNames();

    // Replaces every loaded scene (kept objects stay) after the current frame.
    static void LoadScene(std::string name);
    // Loads now; for start-up and tools. A scene that is missing or does not parse leaves the
    // current one in place; one that fails while building is removed and the previous scene is
    // loaded again. False when the named scene did not load.
    static bool LoadSceneImmediate(const std::string& name);
    static bool LoadPending();
    static const std::string& PendingScene();

    static Scene GetActiveScene();
    static void GetRootGameObjects(std::vector<GameObject*>& out);
    static void GetKeptRootGameObjects(std::vector<GameObject*>& out);

    // (previous, next) after the new scene is loaded and its objects are awake.
    static Multicast<void(const Scene&, const Scene&)>& activeSceneChanged();

    // Engine internals.
    static SceneRecord& Active();
    static SceneRecord& Kept();
    static void ApplyPendingLoad();
    // Destroys every object of every scene with its hooks and forgets builders and requests.
    static void UnloadAll();

private:
    static void unloadActive();
};

}  // namespace Tolq::Engine
