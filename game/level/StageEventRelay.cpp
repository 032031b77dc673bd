/*
 * Feeds ChangeStage events to the stage transition on the same object. Start finds the transition,
 * initialises it and only then subscribes, so this relay never passes an event to a transition it
 * has not set up.
 */
#include "game/level/StageEventRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/core/TQEventManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXStageTransitionBase.h"

namespace Game {

void StageEventRelay::Start() {
    m_Transition = gameObject()->GetComponent<EXStageTransitionBase>();
    if (!m_Transition) {
        Tolq::Log::Error(Tolq::Cat("StageEventRelay on '", gameObject()->name(),
                                   "': no stage transition on the object"));
        // No default transition is added here, unlike in LevelScene: without one the relay stays
        // unsubscribed and does nothing.
        return;
    }
    m_Transition->Init(m_StartStage, m_StageCount);
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->AddEvent(EXEvent::ChangeStage,
                      Tolq::TQEventHandler::Bind<&StageEventRelay::onChangeStage>(this), this);
}

void StageEventRelay::OnDestroy() {
    if (auto* bus = Tolq::TQEventManager::SP()) bus->RemoveAllEvent(this);
}

// [0, stage] is absolute, [delta] relative to the current stage.
void StageEventRelay::onChangeStage(std::string_view, Tolq::Args args) {
    if (!m_Transition || args.empty()) return;
    // The current stage is read from the transition, with no copy kept here: at stage 2, [1] asks
    // for 3 and [0, 1] asks for 1.
    const std::int32_t stage =
        args.size() >= 2 ? args[1].AsInt() : m_Transition->CurStage() + args[0].AsInt();
    m_Transition->Transform(stage);
}

}  // namespace Game

TOLQ_COMPONENT(Game::StageEventRelay, "StageEventRelay") {
    t.Field("m_StartStage", &Game::StageEventRelay::m_StartStage);
    t.Field("m_StageCount", &Game::StageEventRelay::m_StageCount);
}
