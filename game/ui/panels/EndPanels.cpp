#include "game/ui/panels/EndPanels.h"

#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "framework/ui/TQUIEvent.h"

namespace Game {

using Tolq::Variant;

void ShowEndText(Tolq::Engine::Text* text, const Variant& userData) {
    if (!text) return;
    text->SetEnabled(!userData.IsEmpty());
    text->SetText(userData.GetKind() == Variant::Kind::String ? userData.AsString()
                                                              : std::string());
}

Tolq::Engine::Routine DestroyPanelAtFrameEnd(std::int32_t uiid) {
    co_await Tolq::Engine::WaitForEndOfFrame{};
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->ExecuteEvent(Tolq::TQUIEvent::UIDestory, {Variant(uiid)});
}

void StartOnDirectorHost(Tolq::Engine::Routine routine) {
    if (auto* director = Tolq::TQDirector::SP())
        director->StartRoutine(std::move(routine), "delayClose");
}

}  // namespace Game
