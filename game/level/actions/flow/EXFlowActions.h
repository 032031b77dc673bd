#pragma once
// Flow actions of the level machines that steer stages and other machines: each does its work on
// entering and finishes at once.
#include "engine/core/Object.h"
#include "engine/fsm/FsmAction.h"
#include "engine/fsm/FsmParams.h"

namespace Tolq::Engine {
class StateMachine;
}

namespace Game {

// Ends the level: any drag is dropped without a drop, scene objects stop taking taps, the HUD's
// stage buttons are disabled, then (a win only) "LevelWin", the value of `sprite` handed to the
// panel when there is one, the win or lose panel, and "GameOver".
// `endText` (a line of Configs/SayTextVoCfg, 0 none) is the win panel's end text in the player's
// language, handed over in place of `sprite`; a line the table lacks is logged and left out.
class EXGameWin : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmObject sprite;
    Tolq::Engine::FsmInt endText;
    void OnEnter() override;
};

class EXGameLose : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmObject sprite;
    void OnEnter() override;
};

// IsGlobal: the input module takes no pointer input at all while Ban is set. Otherwise only the
// scene objects (the main camera's 2D raycaster) and the HUD's stage buttons are switched.
class EXTouchBan : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmBool IsGlobal = false;
    Tolq::Engine::FsmBool Ban = true;
    void OnEnter() override;
};

// Shakes the camera; when the shake is over the win panel opens and the win-animation and
// dialogue panels close. The win itself is recorded by the win panel's next button.
class EXGW : public Tolq::Engine::FsmAction {
public:
    void OnEnter() override;
};

// The story manager picks the level's next story block and opens the story panel.
class ExChacterInit : public Tolq::Engine::FsmAction {
public:
    void OnEnter() override;
};

// Plays a dialogue block: type 1 in the dialogue panel, only while the energy covers a loss
// (else the energy-ads panel opens instead); type 0 as narration in the story panel.
class ExSay : public Tolq::Engine::FsmAction {
public:
    Tolq::Engine::FsmInt SayId = 0;
    Tolq::Engine::FsmBool isCloseCameraMove = false;  // true: no camera close-up
    void OnEnter() override;
};

// Holds its state until an event takes the machine on; it never finishes.
class EXNewguidelines : public Tolq::Engine::FsmAction {
public:
    void OnEnter() override {}
};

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
