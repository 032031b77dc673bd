#pragma once
// Stages: a level is a row of equal-width areas along the world x axis, and the camera shows
// one at a time (stage n at x = interval × (n − 1)). A transition component clamps the stage,
// moves the camera, mirrors the stage into the global "EXGlobalCurStage" and tells the HUD
// which stage buttons to show. The level scene owns one and feeds it stage changes.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq::Engine {
class Camera;
class FsmVariable;
class StateMachine;
}  // namespace Tolq::Engine

namespace Game {

class EXStageTransitionBase : public Tolq::Engine::Component {
public:
    // Stage-button codes, the argument of "EXUI_GameUI_UpdateStageBtn".
    static constexpr std::int32_t kButtonsNone = -1;  // fewer than 2 stages
    static constexpr std::int32_t kButtonsNext = 0;   // first stage
    static constexpr std::int32_t kButtonsBoth = 1;   // a middle stage
    static constexpr std::int32_t kButtonsPrev = 2;   // last stage
    static std::int32_t StageButtonCode(std::int32_t curStage, std::int32_t totalStage);

    // Once, from the level scene at start: the camera goes to the stage, the buttons are set.
    void Init(std::int32_t stage, std::int32_t totalStage);
    // Goes to a stage; returns the resulting (clamped) current stage.
    std::int32_t Transform(std::int32_t stage);
    std::int32_t CurStage() const { return m_CurStage; }
    std::int32_t TotalStage() const { return m_TotalStage; }
    float Interval() const { return m_Interval; }

protected:
    virtual void init() {}
    // The variant's move; true when the buttons may be updated at once.
    virtual bool transformLogic() = 0;

    void setCurStage(std::int32_t stage);
    void updateCamera();
    void updateGUIStageBtn();

    Tolq::Engine::ObjectRef<Tolq::Engine::Camera> m_Camera;
    float m_Interval = 0;
    std::int32_t m_CurStage = 0;
    std::int32_t m_TotalStage = 0;
    Tolq::Engine::FsmVariable* m_PMCurStage = nullptr;  // globals live for the whole run
};

// Jumps the camera at once.
class EXStageTransitionDefault : public EXStageTransitionBase {
protected:
    bool transformLogic() override;
};

// Hands the move to the state machine on the same object: it is switched to the state
// "StartStageTransform", and calls TransformMiddle (by a method-call action) when the view may
// jump, and TransformEnd when its transition is over.
class EXStageTransitionFsm : public EXStageTransitionBase {
public:
    static constexpr const char* kStartState = "StartStageTransform";

    void TransformMiddle();
    void TransformEnd();

protected:
    void init() override;
    bool transformLogic() override;

    Tolq::Engine::ObjectRef<Tolq::Engine::StateMachine> m_StageFsm;
};

}  // namespace Game
