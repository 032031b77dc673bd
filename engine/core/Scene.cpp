#include "engine/core/Scene.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"

namespace Tolq::Engine {

SceneRecord::SceneRecord() = default;
SceneRecord::~SceneRecord() = default;

void SceneRecord::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->parent_ = nullptr;
    roots.push_back(std::move(go));
}

std::unique_ptr<GameObject> SceneRecord::Release(GameObject* go) {
    auto it = std::find_if(roots.begin(), roots.end(), [go](auto& p) { return p.get() == go; });
    if (it == roots.end()) return nullptr;
    auto owned = std::move(*it);
    roots.erase(it);
    go->scene_ = nullptr;
    return owned;
}

namespace {
struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<SceneRecord> active = std::make_unique<SceneRecord>();
    std::unique_ptr<SceneRecord> kept = std::make_unique<SceneRecord>();
    std::string pending;
    bool hasPending = false;
    bool recovering = false;  // reloading the last good scene after a failed load
    // The scene file that last failed to build, as it read: asking for it again unchanged, before
    // any other scene has loaded, is refused before the current scene goes. Without this, a last
    // good scene that asks for the broken one as it starts is torn down and rebuilt every frame.
    std::string failedName, failedText;
    int nextHandle = 2;
    Multicast<void(const Scene&, const Scene&)> changed;
    State() {
        active->scene = {1, ""};
        kept->scene = {-1, "DontDestroyOnLoad"};
    }
};
State& S() {
    // Never destroyed: objects must not be torn down by exit-time destructors, after the
    // registries their components use are gone. EngineLoop::Shutdown destroys them properly.
    static State* s = new State();
    return *s;
}
}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::SceneExists(std::string_view name) {
    if (S().builders.count(name)) return true;
    return Resources::Find(std::string("Scenes/") + std::string(name), {".scene.json"}).has_value();
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : S().builders) names.push_back(name);
    for (const std::string& path : Resources::List("Scenes", ".scene.json"))
        names.push_back(path.substr(std::string_view("Scenes/").size()));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SceneManager::LoadScene(std::string name) {
    S().pending = std::move(name);
    S().hasPending = true;
}

bool SceneManager::LoadPending() {
    return S().hasPending;
}
const std::string& SceneManager::PendingScene() {
    return S().pending;
}

Scene SceneManager::GetActiveScene() {
    return S().active->scene;
}

void SceneManager::GetRootGameObjects(std::vector<GameObject*>& out) {
    for (auto& r : S().active->roots)
        if (!r->IsDestroying()) out.push_back(r.get());
}

void SceneManager::GetKeptRootGameObjects(std::vector<GameObject*>& out) {
    for (auto& r : S().kept->roots)
        if (!r->IsDestroying()) out.push_back(r.get());
}

Multicast<void(const Scene&, const Scene&)>& SceneManager::activeSceneChanged() {
    return S().changed;
}

SceneRecord& SceneManager::Active() {
    return *S().active;
}
SceneRecord& SceneManager::Kept() {
    return *S().kept;
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
    auto& s = S();
    if (!SceneExists(name)) {
        Log::Error(Cat("LoadScene: no scene named '", name, "' (no builder and no Scenes/", name,
                       ".scene.json)"));
        return false;
    }
    // A scene file that cannot be read or parsed is refused before the current scene goes.
    const auto builder = s.builders.find(name);
    const std::string file = "Scenes/" + name + ".scene.json";
    Json doc;
    std::string text;
    if (builder == s.builders.end()) {
        try {
            text = Resources::ReadFile(*Resources::Find("Scenes/" + name, {".scene.json"}));
            if (name == s.failedName && text == s.failedText && !s.active->scene.name.empty())
                throw std::runtime_error(Cat(file, ": failed to build before and is unchanged"));
            doc = SceneData::Parse(text, file);
        } catch (const std::exception& e) {
            Log::Error(Cat("LoadScene '", name, "': ", e.what(), "; staying on '",
                           s.active->scene.name, "'"));
            return false;
        }
    }
    unloadActive();
    const Scene previous = s.active->scene;
    s.active->scene = {s.nextHandle++, name};
    try {
        if (builder != s.builders.end())
            builder->second();
        else
            SceneData::BuildScene(doc, file);
    } catch (const std::exception& e) {
        // Nothing half-built stays on screen: back to the last good scene, built afresh.
        unloadActive();
        s.failedName = builder == s.builders.end() ? name : std::string();
        s.failedText = std::move(text);
        s.active->scene = previous;
        const bool back = !previous.name.empty() && previous.name != name && !s.recovering;
        Log::Error(Cat("LoadScene '", name, "': ", e.what(),
                       back ? Cat("; back to '", previous.name, "'") : std::string()));
        if (back) {
            s.recovering = true;
            LoadSceneImmediate(previous.name);
            s.recovering = false;
        }
        return false;
    }
    // Another scene came up on its own: a later request may try the broken one again.
    if (!s.recovering) s.failedName.clear();
    s.changed.Invoke(previous, s.active->scene);
    return true;
}

// Every root of the active scene goes, with its hooks.
void SceneManager::unloadActive() {
    auto& s = S();
    while (!s.active->roots.empty())
        ComponentLifecycle::DestroyGameObjectNow(s.active->roots.back().get());
    ComponentLifecycle::FlushDestroyed();
}

void SceneManager::ApplyPendingLoad() {
    auto& s = S();
    if (!s.hasPending) return;
    s.hasPending = false;
    std::string name = std::move(s.pending);
    s.pending.clear();
    LoadSceneImmediate(name);
}

void SceneManager::UnloadAll() {
    auto& s = S();
    for (SceneRecord* rec : {s.active.get(), s.kept.get()})
        while (!rec->roots.empty())
            ComponentLifecycle::DestroyGameObjectNow(rec->roots.back().get());
    ComponentLifecycle::FlushDestroyed();
    s.builders.clear();
    s.hasPending = false;
    s.pending.clear();
    s.changed.Clear();
    s.active->scene = {1, ""};
}

}  // namespace Tolq::Engine
