#pragma once
// On the level object of every level scene: opens the HUD, sets up the stages, shows the guide on
// the very first level, and clears the scene one frame after the level is over.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Variant.h"

namespace Game {

class EXStageTransitionBase;

class LevelScene : public Tolq::Engine::Component {
public:
    // Set per scene.
    std::int32_t m_TotalStage = 1;
    std::int32_t m_CurStage = 1;  // the stage shown at start, then the current one

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    EXStageTransitionBase* Transition() const { return m_Transition; }

private:
    void onChangeStage(std::string_view tag, Tolq::Args args);
    void onGameOver(std::string_view tag, Tolq::Args args);
    Tolq::Engine::Routine delay();

    EXStageTransitionBase* m_Transition = nullptr;  // on this object, lives as long as it
};

}  // namespace Game
