/*
 * Moves the camera between the stages of a level and keeps the stage global and the HUD buttons in
 * step with it. Init must run first, since it supplies the stage count, interval, camera and
 * global that later moves use. Transform then stores the clamped stage and leaves the move to
 * transformLogic: the default variant moves the camera at once, while the state machine variant
 * starts a transition and finishes the move in TransformMiddle.
 */
#include "game/level/EXStageTransitionBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Camera.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "game/data/EXConfig.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"

namespace Game {

using namespace Tolq::Engine;
using Tolq::Variant;

namespace {
Camera* MainCamera() {
    // The director's camera in the game; the tagged one where no director runs (tools, tests).
    if (auto* d = Tolq::TQDirector::SP())
        if (Camera* c = d->MainCamera()) return c;
    return Camera::main();
}
void Publish(const char* tag, std::initializer_list<Variant> args) {
    if (auto* events = Tolq::TQEventManager::SP()) events->ExecuteEvent(tag, args);
}
}  // namespace

// With 3 stages, stage 1 gives 0, stage 2 gives 1 and stage 3 gives 2; with a single stage the
// answer is -1 whatever the current stage.
std::int32_t EXStageTransitionBase::StageButtonCode(std::int32_t cur, std::int32_t total) {
    if (total < 2) return kButtonsNone;
    if (cur < 2) return kButtonsNext;
    if (cur < total) return kButtonsBoth;
    return kButtonsPrev;
}

void EXStageTransitionBase::Init(std::int32_t stage, std::int32_t totalStage) {
    // Set before setCurStage, which clamps against it; the camera, interval and global are
    // likewise fetched before the calls that use them.
    m_TotalStage = totalStage;
    m_Camera = MainCamera();
    m_Interval = EXConfig::SP()->EXStageTransitionInterval();
    m_PMCurStage = FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int);
    setCurStage(stage);
    init();
    updateCamera();
    updateGUIStageBtn();
}

std::int32_t EXStageTransitionBase::Transform(std::int32_t stage) {
    if (stage != m_CurStage) {
        setCurStage(stage);
        // Runs even when clamping left the stage where it was: the move is asked for again.
        if (transformLogic()) updateGUIStageBtn();
    }
    return m_CurStage;
}

// The comparison is made on the requested stage, before clamping. With 3 stages, a request for 5
// while on stage 3 passes it, is clamped to 3 and is written to the global again.
void EXStageTransitionBase::setCurStage(std::int32_t stage) {
    if (stage == m_CurStage) return;
    if (stage <= 0)
        stage = 1;
    else if (stage > m_TotalStage)
        stage = m_TotalStage;
    m_CurStage = stage;
    if (m_PMCurStage) m_PMCurStage->SetInt(stage);
}

void EXStageTransitionBase::updateCamera() {
    if (Camera* cam = m_Camera.Get()) {
        Tolq::Engine::Transform* t = cam->transform();
        Vector3 p = t->position();
        // Only x changes, so the camera keeps its height and depth. With an interval of 10, stage
        // 3 puts it at x = 20.
        p.x = m_Interval * static_cast<float>(m_CurStage - 1);
        t->SetPosition(p);
    }
    // Sent even when there is no camera, so the HUD still hears that the switch no longer hides
    // the button box.
    Publish(EXEvent::EXUI_GameUI_VisbleStageBtnBox,
            {Variant(true), Variant(EXHelpUtils::StageVisbleBox_Switch_Mask)});
}

void EXStageTransitionBase::updateGUIStageBtn() {
    Publish(EXEvent::EXUI_GameUI_UpdateStageBtn,
            {Variant(StageButtonCode(m_CurStage, m_TotalStage))});
}

bool EXStageTransitionDefault::transformLogic() {
    updateCamera();
    return true;
}

void EXStageTransitionFsm::init() {
    m_StageFsm = gameObject()->GetComponent<StateMachine>();
}

bool EXStageTransitionFsm::transformLogic() {
    if (StateMachine* fsm = m_StageFsm.Get())
        fsm->SetState(kStartState);
    else
        Tolq::Log::Error(Tolq::Cat(gameObject()->PathFrom(),
                                   ": EXStageTransitionFsm has no state machine on its object"));
    // False holds the button update back, because TransformMiddle does it together with the camera
    // jump.
    return false;
}

void EXStageTransitionFsm::TransformMiddle() {
    updateCamera();
    updateGUIStageBtn();
}

void EXStageTransitionFsm::TransformEnd() {}

TOLQ_COMPONENT(EXStageTransitionBase, "EXStageTransitionBase") {}
TOLQ_COMPONENT(EXStageTransitionDefault, "EXStageTransitionDefault") {
    t.Base<EXStageTransitionBase>();
}
// The state machine reaches these methods by their message names, so a rename here must be matched
// in the authored actions.
TOLQ_COMPONENT(EXStageTransitionFsm, "EXStageTransitionFsm") {
    t.Base<EXStageTransitionBase>();
    t.Message("TransformMiddle", &EXStageTransitionFsm::TransformMiddle);
    t.Message("TransformEnd", &EXStageTransitionFsm::TransformEnd);
}

}  // namespace Game
