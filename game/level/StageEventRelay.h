#pragma once
// For scenes played without the level flow (demos, authoring): sets up the stage transition on
// its object and applies "ChangeStage" events to it, as the level scene does for real levels.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Variant.h"

namespace Game {

class EXStageTransitionBase;

class StageEventRelay : public Tolq::Engine::Component {
public:
    std::int32_t m_StartStage = 1;
    std::int32_t m_StageCount = 1;

    void Start() override;
    void OnDestroy() override;

private:
    void onChangeStage(std::string_view tag, Tolq::Args args);
    EXStageTransitionBase* m_Transition = nullptr;
};

}  // namespace Game
