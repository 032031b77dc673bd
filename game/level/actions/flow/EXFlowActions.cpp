#include "game/level/actions/flow/EXFlowActions.h"

#include "engine/fsm/StateMachine.h"
#include "framework/core/TQEventManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"

namespace Game {

using Tolq::Variant;

namespace {
void Publish(const char* tag, std::initializer_list<Variant> args) {
    if (auto* events = Tolq::TQEventManager::SP()) events->ExecuteEvent(tag, args);
}
}  // namespace

void EXSetStage::OnEnter() {
    Publish(EXEvent::ChangeStage, {Variant(0), Variant(Stage.Value())});
    Finish();
}

void EXInitState::OnSetup() {
    FsmAction::OnSetup();
    if (auto* owner = Owner()) owner->SetRestartOnEnable(false);
}

void EXInitState::OnEnter() {
    FsmAction::OnEnter();
    Finish();
}

void EXFsmChangeState::OnEnter() {
    if (auto* fsm = FsmComponent.Get()) EXHelpUtils::ChangeFSMState(fsm, StateName.Value());
    Finish();
}

void EXCameraVisbleStageBox::OnEnter() {
    Publish(EXEvent::EXUI_GameUI_VisbleStageBtnBox,
            {Variant(Visble.Value()), Variant(EXHelpUtils::StageVisbleBox_Camera_Mask)});
    Finish();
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
