/*
 * Runs a level scene off the event bus: Awake shows the HUD and listens for the end of the level,
 * Start picks the stage transition and gives it the stage range, and ChangeStage events then move
 * m_CurStage through that transition. GameOver starts a routine that empties the scene. Both
 * subscriptions name this object as their owner, so OnDestroy can drop them in one call.
 */
#include "game/level/LevelScene.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXStageTransitionBase.h"
#include "game/level/PanelIds.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

using namespace Tolq::Engine;
using Tolq::TQEventHandler;
using Tolq::TQUIEvent;
using Tolq::Variant;

namespace {
void Publish(const char* tag, std::initializer_list<Variant> args) {
    if (auto* events = Tolq::TQEventManager::SP()) events->ExecuteEvent(tag, args);
}
}  // namespace

void LevelScene::Awake() {
    Publish(TQUIEvent::UIShow, {Variant(EXUIConfig::GameUI)});
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->AddEvent(EXEvent::GameOver, TQEventHandler::Bind<&LevelScene::onGameOver>(this), this);
}

void LevelScene::Start() {
    auto* bus = Tolq::TQEventManager::SP();
    // A level with a single stage does not subscribe, so ChangeStage events pass it by.
    if (m_TotalStage > 1 && bus)
        bus->AddEvent(EXEvent::ChangeStage, TQEventHandler::Bind<&LevelScene::onChangeStage>(this),
                      this);
    m_Transition = gameObject()->GetComponent<EXStageTransitionBase>();
    // Only a fallback: a transition already placed on the object takes precedence.
    if (!m_Transition) m_Transition = gameObject()->AddComponent<EXStageTransitionDefault>();
    m_Transition->Init(m_CurStage, m_TotalStage);
    auto* user = EXUserDataManager::SP();
    if (!user->IsGuide()) {
        Publish(TQUIEvent::UIShow, {Variant(EXUIConfig::GuidePanel)});
        // Marked as soon as the guide is requested, not when the player closes it.
        user->SetIsGuide(true);
    }
    EXADSManager::ShowBanner(EXADSManager::BannerAdsID);
    EXADSManager::ShowInterstitial();
}

void LevelScene::OnDestroy() {
    Publish(TQUIEvent::UIDestory, {Variant(EXUIConfig::GameUI)});
    if (auto* bus = Tolq::TQEventManager::SP()) bus->RemoveAllEvent(this);
}

// [0, stage] is absolute (the state machines), [delta] relative (the HUD's stage buttons).
void LevelScene::onChangeStage(std::string_view, Tolq::Args args) {
    if (args.empty() || !m_Transition) return;
    // From stage 2, [-1] gives 1, while [0, 3] gives 3 and its leading 0 is not read.
    const std::int32_t stage = args.size() >= 2 ? args[1].AsInt() : m_CurStage + args[0].AsInt();
    // While Transform runs, m_CurStage already holds the requested stage; the stage Transform
    // returns then replaces it.
    m_CurStage = stage;
    m_CurStage = m_Transition->Transform(stage);
}

void LevelScene::onGameOver(std::string_view, Tolq::Args) {
    StartRoutine(delay(), "delay");
}

Routine LevelScene::delay() {
    co_await WaitForFrame{};
    // Everything of the level goes but its camera; the panels live on the kept UI canvas.
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    // Only the roots' own tags are checked, so a camera nested under an untagged root is destroyed
    // with that root.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->CompareTag("MainCamera")) GameObject::Destroy(*it);
}

}  // namespace Game

TOLQ_COMPONENT(Game::LevelScene, "LevelScene") {
    t.Field("m_TotalStage", &Game::LevelScene::m_TotalStage);
    t.Field("m_CurStage", &Game::LevelScene::m_CurStage);
}
