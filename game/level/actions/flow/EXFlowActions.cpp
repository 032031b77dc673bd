/*
 * Ends levels, opens dialogue, bans touch, and switches stages or the states of other machines,
 * mostly by publishing events that panels and the level scene act on. Each OnEnter here does its
 * work and finishes at once, without waiting for a panel or a camera shake. Winning and losing
 * share EndLevel. A panel that needs data gets it through UIUserData, published before the UIShow
 * that opens it.
 */
#include "game/level/actions/flow/EXFlowActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "framework/input/DragManager.h"
#include "framework/input/TQInputModule.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIMananger.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/EXUserDataManager.h"
#include "game/data/WordConfig.h"
#include "game/level/CameraCtrl.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/GameTManager.h"
#include "game/level/PanelIds.h"
#include "game/level/SayInit.h"

namespace Game {

using Tolq::Variant;

namespace {
void Publish(const char* tag, std::initializer_list<Variant> args) {
    if (auto* events = Tolq::TQEventManager::SP()) events->ExecuteEvent(tag, args);
}

// The 2D raycaster on the director's main camera (the tagged one where no director runs).
Tolq::Engine::Physics2DRaycaster* SceneRaycaster() {
    Tolq::Engine::Camera* cam = nullptr;
    if (auto* d = Tolq::TQDirector::SP()) cam = d->MainCamera();
    if (!cam) cam = Tolq::Engine::Camera::main();
    return cam ? cam->gameObject()->GetComponent<Tolq::Engine::Physics2DRaycaster>() : nullptr;
}

// Stops play before announcing the result: the current drag is dropped and the scene raycaster
// switched off, and then the events go out. GameOver comes last because LevelScene answers it by
// clearing the scene a frame later, when the result panel has already been requested. The sprite
// parameter may hold any kind of value, and EXGameWin uses it to pass text.
void EndLevel(const Tolq::Engine::FsmObject& sprite, std::int32_t panel, bool win) {
    Tolq::DragManager::SP()->ForceDestroy();
    if (auto* raycaster = SceneRaycaster()) raycaster->SetEnabled(false);
    // The value says whether touch is allowed, not whether it is banned; EXTouchBan likewise sends
    // the negated Ban.
    Publish(EXEvent::GameTouchBan, {Variant(false)});
    if (win) Publish(EXEvent::LevelWin, {});
    const Variant& value = sprite.Value();
    // An object value can be present and still hold a null pointer, so it is tested by its
    // pointer; other kinds count as held unless the variant is empty.
    const bool held =
        value.GetKind() == Variant::Kind::Object ? value.AsObject() != nullptr : !value.IsEmpty();
    if (held) Publish(Tolq::TQUIEvent::UIUserData, {Variant(panel), value});
    Publish(Tolq::TQUIEvent::UIShow, {Variant(panel)});
    Publish(EXEvent::GameOver, {});
}
}  // namespace

// A non-zero endText takes precedence over sprite: the line's text in the system language becomes
// the panel's data. With endText 0, or an id that has no line, the panel gets sprite instead, so
// the level is still won when the text is missing.
void EXGameWin::OnEnter() {
    const std::int32_t lineId = endText.Value();
    if (lineId != 0) {
        auto line = SayTextVoCfgMgr::SP()->GetConfig(lineId);
        if (line) {
            EndLevel(Tolq::Engine::FsmObject(Variant(line->GetLang(EXHelpUtils::SystemLanguage()))),
                     EXUIConfig::GameWinPanel, true);
            Finish();
            return;
        }
        Tolq::Log::Error(Tolq::Cat("EXGameWin: no line ", lineId,
                                   " in Configs/SayTextVoCfg for the win panel's text"));
    }
    EndLevel(sprite, EXUIConfig::GameWinPanel, true);
    Finish();
}

void EXGameLose::OnEnter() {
    EndLevel(sprite, EXUIConfig::GameLosePanel, false);
    Finish();
}

namespace {
// Handed to CameraShake as its callback. It only swaps panels: unlike EndLevel, it publishes
// neither LevelWin nor GameOver.
void AfterWinShake() {
    Publish(Tolq::TQUIEvent::UIShow, {Variant(EXUIConfig::GameWinPanel)});
    Publish(Tolq::TQUIEvent::UIHide, {Variant(WordGameUIConfig::gwAnimPanel)});
    Publish(Tolq::TQUIEvent::UIHide, {Variant(WordGameUIConfig::SayPanle)});
}
}  // namespace

void EXGW::OnEnter() {
    // The callback is a free function that uses nothing of this action, so the action can finish
    // while the shake is still going on.
    CameraCtrl::SP()->CameraShake(Tolq::Delegate<void()>::From<&AfterWinShake>());
    Finish();
}

void ExChacterInit::OnEnter() {
    GameTManager::SP()->Init();
    Finish();
}

// The block's SayType picks the panel: 1 opens the dialogue panel if the player has enough energy,
// 0 opens the story panel with no energy check, and other types open nothing. An unknown block id
// finishes without showing anything.
void ExSay::OnEnter() {
    auto init = std::make_shared<SayInit>();
    init->sayID = SayId.Value();
    init->isRefresh = isCloseCameraMove.Value();
    init->isAuto = false;
    auto block = SayVoCfgMgr::SP()->GetConfig(init->sayID);
    if (!block) {
        Finish();
        return;
    }
    if (block->SayType == 1) {
        const std::int32_t energy = EXUserDataManager::SP()->GetEnergy();
        auto* word = WordConfig::SP();
        // Energy is only compared here, not spent. If EnergyExpendLose() were 5, a player with 4
        // would get just the ads panel, while one with 5 would go on to the dialogue.
        if (energy < word->EnergyExpendLose()) {
            Publish(Tolq::TQUIEvent::UIShow, {Variant(WordGameUIConfig::EnergyAdsPanel)});
        } else {
            auto* energyPanel = Tolq::TQUIMananger::SP()->GetUICtrl(WordGameUIConfig::EnergyPanel);
            // The energy panel is requested only while energy is below its maximum and the panel
            // is not already showing; a panel that has no controller counts as not showing.
            if (energy < word->EnergyMax() && !(energyPanel && energyPanel->IsShow()))
                Publish(Tolq::TQUIEvent::UIShow, {Variant(WordGameUIConfig::EnergyPanel)});
            Publish(Tolq::TQUIEvent::UIUserData,
                    {Variant(WordGameUIConfig::SayPanle), Variant(init)});
            Publish(Tolq::TQUIEvent::UIShow, {Variant(WordGameUIConfig::SayPanle)});
        }
    } else if (block->SayType == 0) {
        Publish(Tolq::TQUIEvent::UIUserData,
                {Variant(WordGameUIConfig::StoryPanle), Variant(init)});
        Publish(Tolq::TQUIEvent::UIShow, {Variant(WordGameUIConfig::StoryPanle)});
    }
    Finish();
}

// A global ban goes to the director's input module and publishes nothing. Otherwise only the
// scene's raycaster is switched, and GameTouchBan tells listeners about it.
void EXTouchBan::OnEnter() {
    if (IsGlobal.Value()) {
        if (auto* d = Tolq::TQDirector::SP())
            if (auto* input = d->TQInputModule()) input->SetBan(Ban.Value());
    } else {
        if (auto* raycaster = SceneRaycaster()) raycaster->SetEnabled(!Ban.Value());
        Publish(EXEvent::GameTouchBan, {Variant(!Ban.Value())});
    }
    Finish();
}

void EXSetStage::OnEnter() {
    // The leading 0 is there to make two arguments, which the stage handlers read as an absolute
    // stage; Stage sent alone would be taken as a step from the current one.
    Publish(EXEvent::ChangeStage, {Variant(0), Variant(Stage.Value())});
    Finish();
}

void EXInitState::OnSetup() {
    FsmAction::OnSetup();
    // Done in setup rather than in OnEnter, so it does not depend on this state ever being
    // entered.
    if (auto* owner = Owner()) owner->SetRestartOnEnable(false);
}

void EXInitState::OnEnter() {
    FsmAction::OnEnter();
    Finish();
}

void EXFsmChangeState::OnEnter() {
    // Without a machine to change, the action still finishes, so its own state is not held up.
    if (auto* fsm = FsmComponent.Get()) EXHelpUtils::ChangeFSMState(fsm, StateName.Value());
    Finish();
}

void EXCameraVisbleStageBox::OnEnter() {
    Publish(EXEvent::EXUI_GameUI_VisbleStageBtnBox,
            {Variant(Visble.Value()), Variant(EXHelpUtils::StageVisbleBox_Camera_Mask)});
    Finish();
}

TOLQ_FSM_ACTION(Game::EXGameWin, "EXGameWin") {
    a.Param("sprite", &EXGameWin::sprite);
    a.Param("endText", &EXGameWin::endText);
}
TOLQ_FSM_ACTION(Game::EXGameLose, "EXGameLose") {
    a.Param("sprite", &EXGameLose::sprite);
}
TOLQ_FSM_ACTION(Game::EXTouchBan, "EXTouchBan") {
    a.Param("IsGlobal", &EXTouchBan::IsGlobal);
    a.Param("Ban", &EXTouchBan::Ban);
}
// An empty body registers an action that takes no parameters.
TOLQ_FSM_ACTION(Game::EXNewguidelines, "EXNewguidelines") {}
TOLQ_FSM_ACTION(Game::EXGW, "EXGW") {}
TOLQ_FSM_ACTION(Game::ExChacterInit, "ExChacterInit") {}
TOLQ_FSM_ACTION(Game::ExSay, "ExSay") {
    a.Param("SayId", &ExSay::SayId);
    a.Param("isCloseCameraMove", &ExSay::isCloseCameraMove);
}
TOLQ_FSM_ACTION(Game::EXSetStage, "EXSetStage") {
    a.Param("Stage", &EXSetStage::Stage);
}
TOLQ_FSM_ACTION(Game::EXInitState, "EXInitState") {}
TOLQ_FSM_ACTION(Game::EXFsmChangeState, "EXFsmChangeState") {
    a.Param("FsmComponent", &EXFsmChangeState::FsmComponent);
    a.Param("StateName", &EXFsmChangeState::StateName);
}
TOLQ_FSM_ACTION(Game::EXCameraVisbleStageBox, "EXCameraVisbleStageBox") {
    a.Param("Visble", &EXCameraVisbleStageBox::Visble);
}

}  // namespace Game
