#pragma once
// Flow actions of the level machines that steer stages and other machines: each does its work on
// entering and finishes at once.
#include "engine/core/Object.h"
#include "engine/fsm/FsmAction.h"

namespace Tolq::Engine {
class StateMachine;
}

namespace Game {

// Publishes "ChangeStage" [0, Stage]: the level goes to that stage (clamped by its transition).
class EXSetStage : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmInt Stage = 1;
    void OnEnter() override;
};

// Keeps its machine in its state when the object is switched off and on again: clears the
// machine's restart-when-enabled flag when the machine is set up.
class EXInitState : public Tolq::Engine::FsmAction {
public:
    void OnSetup() override;
    void OnEnter() override;
};

// Switches another machine to StateName now, or makes it its start state when it has not
// started yet. Nothing without a machine.
class EXFsmChangeState : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::ObjectRef<Tolq::Engine::StateMachine> FsmComponent;
    Tolq::Engine::FsmString StateName;
    void OnEnter() override;
};

// Publishes "EXUI_GameUI_VisbleStageBtnBox" [Visble, camera reason]: false hides the HUD's
// stage buttons for this reason, true clears it.
class EXCameraVisbleStageBox : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmBool Visble = true;
    void OnEnter() override;
};

}  // namespace Game
