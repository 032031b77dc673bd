#include "tools/check/ContentCheck.h"

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"
#include "engine/fsm/FsmDefinition.h"
#include "engine/platform/ProjectFile.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "framework/data/TQEncrypt.h"
#include "framework/data/TQTable.h"
#include "framework/data/TQTableReader.h"
#include "framework/director/TQEngineConfig.h"
#include "framework/ui/TQUIBaseView.h"
#include "framework/ui/TQUIVo.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXConfig.h"
#include "game/data/TuningAsset.h"
#include "game/data/WordConfig.h"
#include "game/ui/UIConfig.h"
#include "tools/check/FontCheck.h"
#include "tools/check/FsmCheck.h"
#include "tools/check/LangCheck.h"
#include "tools/check/TableCheck.h"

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

template <class T, std::size_t N>
void CheckKinds(Collector& c, const std::array<std::string_view, N>& extensions) {
    for (std::string_view ext : extensions) CheckKind<T>(c, std::string(ext).c_str());
}

// What the game needs to start: its build settings, the first scene and every scene they name.
void CheckProject(Collector& c) {
    const std::filesystem::path file = Resources::Root().parent_path() / "project.json";
    std::optional<ProjectFile> project;
    c.Check("project.json", [&] { project = ProjectFile::Read(file); });
    if (!project) return;
    std::set<std::string> names{project->firstScene};
    names.insert(project->scenes.begin(), project->scenes.end());
    for (const std::string& name : names)
        c.Check("project.json", [&] {
            // Scene files themselves are loaded with the other scenes.
            if (!SceneManager::SceneExists(name))
                throw std::runtime_error(Cat("names the scene '", name,
                                             "', but there is no Scenes/", name, ".scene.json"));
        });
    for (const std::string& path : project->startPictures)
        c.Check("project.json", [&] {
            if (!Texture2D::LoadResource(path))
                throw std::runtime_error(
                    Cat("\"startPictures\" names '", path, "', but there is no such picture"));
        });
}

// Every panel of the UI registry has a view resource whose root is a panel view.
void CheckPanels(Collector& c) {
    Game::UIConfig::Init();
    for (const auto& [id, vo] : Game::UIConfig::UIMaps())
        c.Check(vo->Url + ".prefab.json", [&, id = id, url = vo->Url] {
            auto prefab = Prefab::LoadResource(url);
            if (!prefab)
                throw std::runtime_error(
                    Cat("panel ", id, " has no view resource (", url, ".prefab.json is missing)"));
            GameObject* root = nullptr;
            try {
                root = prefab->Instantiate(nullptr);
            } catch (const std::exception&) {
                return;  // reported with the prefabs
            }
            const bool isView = root->GetComponent<TQUIBaseView>() != nullptr;
            GameObject::DestroyImmediate(root);
            if (!isView)
                throw std::runtime_error(Cat("panel ", id, ": the root object has no panel view"));
        });
}

// The tuning assets read as written: the game logs a broken one and plays on its defaults.
template <class T>
void CheckTuning(Collector& c) {
    std::string text;
    const std::string file = Game::Tuning::FindAsset(T::kResource, &text);
    if (file.empty()) return;  // a missing one is the game's documented default
    c.Check(std::string(T::kResource) + ".asset.json", [&] { T::FromJsonText(text, file); });
}

// The files the game reads beside the eleven tables: the tuning assets, the tables other parts
// load (the item table, the channels, the desktop plug-in's texts) and the encrypted SDK
// configurations, which must decrypt with the launch key.
void CheckSettingsAndOtherTables(Collector& c, const std::set<std::string>& loadedTables) {
    CheckTuning<Game::EXConfig>(c);
    CheckTuning<Game::WordConfig>(c);
    c.Check(std::string(TQEngineConfig::TQEngineConfigFileName) + ".asset.json",
            [] { TQEngineConfig::Load(); });
    for (const std::string& path : Resources::List("Configs", ".json"))
        if (!loadedTables.contains(path) && path.rfind("Configs/UIText/", 0) != 0)
            c.Check(path + ".json", [&] { TableDetail::Parse(TQTextAsset::Load(path)); });
    std::string key;
    try {
        const auto project = ProjectFile::Read(Resources::Root().parent_path() / "project.json");
        for (const auto& [name, value] : project.settings)
            if (name == "launchKey") key = value;
    } catch (const std::exception&) {
        return;  // reported with the project
    }
    if (key.empty()) return;  // no launch key: the SDK services are meant to stay off
    for (const std::string& path : Resources::List("", ".bytes"))
        c.Check(path + ".bytes", [&] {
            const auto data = Resources::LoadText(path);
            const auto text =
                data ? TQEncrypt::DecryptToString(TQEncrypt::BytesOf(*data), key) : std::nullopt;
            if (!text)
                throw std::runtime_error(
                    "does not decrypt with the launch key (project.json \"launchKey\"); the game "
                    "leaves that service off");
            if (!nlohmann::json::accept(*text))
                throw std::runtime_error("decrypts, but the text is not JSON");
        });
}

// Every sound decodes and every font opens, the default one included (texts fall back to it).
void CheckSoundsAndFonts(Collector& c) {
    CheckKinds<AudioClip>(c, AudioClip::kExtensions);
    CheckKinds<Font>(c, Font::kExtensions);
    c.Check("default font", [] { Font::Default(); });
}

}  // namespace

ContentReport CheckContent() {
    Resources::Rescan();
    Resources::ClearCache();
    Collector c;
    // Each table into a manager of its own; they log their errors, naming table and record.
    std::set<std::string> tables;
    for (const Game::ConfigTable& table : Game::ConfigTables()) {
        tables.insert(table.resource);
        c.Check(std::string(table.resource) + ".json",
                [&] { table.fresh()->Init(TQTextAsset::Load(table.resource)); });
    }
    CheckSettingsAndOtherTables(c, tables);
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
    CheckProject(c);
    CheckPanels(c);
    CheckSoundsAndFonts(c);
    DestroyScene();
    Resources::ClearCache();
    ContentReport report = c.Take();
    CheckAuthoring(report.problems);
    CheckTables(report.problems);
    CheckFontCoverage(report.problems);
    Resources::ClearCache();
    return report;
}

}  // namespace TolqTools
