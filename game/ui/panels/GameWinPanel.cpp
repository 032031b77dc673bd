#include "game/ui/panels/GameWinPanel.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXEvent.h"
#include "game/level/GameTManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/EndPanels.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

namespace {
// A story level is finished when its saved step is the last of its chapter's steps; a level
// without a chapter record (or with no steps in it) has no story to finish. The level is the one
// the story manager plays, so a level scene opened by its name (QA runs) plays all its steps too.
bool StoryFinished() {
    const std::string id = GameTManager::CurrentLevelId();
    auto chapter = ChapterVoCfgMgr::SP()->GetConfig(id);
    if (!chapter || chapter->Describe.empty()) return true;
    auto data = EXUserDataManager::SP()->GetLevelData(id);
    return data && data->SayId == chapter->Describe.back();
}
}  // namespace

void GameWinPanelCtrl::created() {
    if (auto* next = m_view->NextBtn.Get())
        next->onClick += Tolq::Delegate<void()>::Bind<&GameWinPanelCtrl::onClickNext>(this);
}

void GameWinPanelCtrl::showed() {
    TQUICtrlTemplate::showed();
    ShowEndText(m_view->endText.Get(), UserData());
    ShowRectAdAt(m_view->AdsBox.Get());
    // No audio manager (tests, a start-up without sound) means no sound, not a crash.
    if (auto* audio = Tolq::TQAudioManager::SP(); audio && m_view->audioClip)
        audio->PlaySound(m_view->audioClip, false);
    SetUserData({});
}

void GameWinPanelCtrl::destoryed() {
    TQUICtrlTemplate::destoryed();
    EXADSManager::HideBanner(EXADSManager::RectAdsID);
}

void GameWinPanelCtrl::onClickNext() {
    if (!StoryFinished()) {
        onClickReset();
        return;
    }
    if (auto* bus = Tolq::TQEventManager::SP()) {
        bus->ExecuteEvent(EXEvent::LevelWin);
        bus->ExecuteEvent(EXEvent::GameOver);
    }
    LevelManager::SP()->NextLevel();
    StartOnDirectorHost(delayClose());
}

void GameWinPanelCtrl::onClickReset() {
    LevelManager::SP()->ResetLevel();
    StartOnDirectorHost(delayClose());
}

void GameWinPanelCtrl::onClickHome() {
    LevelManager::SP()->BackLevelScene();
    StartOnDirectorHost(delayClose());
}

Tolq::Engine::Routine GameWinPanelCtrl::delayClose() {
    return DestroyPanelAtFrameEnd(EXUIConfig::GameWinPanel);
}

}  // namespace Game

TOLQ_COMPONENT(Game::GameWinPanel, "GameWinPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("NextBtn", &Game::GameWinPanel::NextBtn);
    t.Field("AdsBox", &Game::GameWinPanel::AdsBox);
    t.Field("endText", &Game::GameWinPanel::endText);
    t.Field("audioClip", &Game::GameWinPanel::audioClip);
}
