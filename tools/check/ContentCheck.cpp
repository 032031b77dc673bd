#include "tools/check/ContentCheck.h"

#include <exception>
#include <functional>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/fsm/FsmDefinition.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "framework/data/TQTable.h"
#include "game/data/ConfigManagers.h"
#include "tools/check/FsmCheck.h"
#include "tools/check/LangCheck.h"

namespace TolqTools {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Runs one load, keeping what it threw and every error it logged.
class Collector {
public:
    Collector() {
        previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) logged_.emplace_back(text);
        });
    }
    ~Collector() { Log::SetSink(previous_); }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    void Check(const std::string& file, const std::function<void()>& load) {
        logged_.clear();
        ++files_;
        try {
            load();
        } catch (const std::exception& e) {
            problems_.push_back({file, e.what()});
        }
        for (auto& l : logged_) problems_.push_back({file, l});
    }
    ContentReport Take() { return {files_, std::move(problems_)}; }

private:
    Log::Sink previous_;
    std::vector<std::string> logged_;
    std::vector<ContentProblem> problems_;
    int files_ = 0;
};

void DestroyScene() {
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    for (GameObject* r : roots) GameObject::DestroyImmediate(r);
}

template <class T>
void CheckKind(Collector& c, const char* ext) {
    for (const std::string& path : Resources::List("", ext))
        c.Check(path + ext, [&] {
            if (!Resources::Load<T>(path)) throw std::runtime_error("cannot be read");
        });
}

}  // namespace

ContentReport CheckContent() {
    Resources::Rescan();
    Resources::ClearCache();
    Collector c;
    // Each table into a manager of its own; they log their errors, naming table and record.
    for (const Game::ConfigTable& table : Game::ConfigTables())
        c.Check(std::string(table.resource) + ".json",
                [&] { table.fresh()->Init(TQTextAsset::Load(table.resource)); });
    c.Check("Configs/UIText", [] { CheckUITexts(); });
    CheckKind<FsmDefinition>(c, ".fsm.json");
    CheckKind<AnimationClip>(c, ".anim.json");
    CheckKind<AnimatorController>(c, ".controller.json");
    CheckKind<Material>(c, ".mat.json");
    CheckKind<SpriteAtlas>(c, ".atlas.json");
    for (const std::string& path : Resources::List("", ".prefab.json"))
        c.Check(path + ".prefab.json", [&] {
            auto prefab = Prefab::LoadResource(path);
            if (!prefab) throw std::runtime_error("cannot be read");
            GameObject::DestroyImmediate(prefab->Instantiate(nullptr));
        });
    for (const std::string& path : Resources::List("Scenes", ".scene.json"))
        c.Check(path + ".scene.json", [&] {
            const std::string name = path.substr(path.rfind('/') + 1);
            if (!SceneData::LoadSceneResource(name)) throw std::runtime_error("cannot be read");
            DestroyScene();
        });
    DestroyScene();
    Resources::ClearCache();
    ContentReport report = c.Take();
    CheckAuthoring(report.problems);
    return report;
}

}  // namespace TolqTools
