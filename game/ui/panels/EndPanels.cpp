/*
 * Shared steps for the end-of-level panels: filling the end text, placing the rectangle ad, and
 * destroying the panel once the frame is over.
 */
#include "game/ui/panels/EndPanels.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "framework/ui/TQUIEvent.h"
#include "sdk/ads/EXADSManager.h"

namespace Game {

using Tolq::Variant;

void ShowEndText(Tolq::Engine::Text* text, const Variant& userData) {
    if (!text) return;
    // A value that is not a string still enables the text but leaves it blank.
    text->SetEnabled(!userData.IsEmpty());
    text->SetText(userData.GetKind() == Variant::Kind::String ? userData.AsString()
                                                              : std::string());
}

void ShowRectAdAt(Tolq::Engine::RectTransform* adsBox) {
    if (!adsBox) return;
    const auto p = adsBox->position();
    // Without a director the ad is still requested, with a null camera.
    Tolq::Engine::Camera* camera = nullptr;
    if (auto* director = Tolq::TQDirector::SP()) camera = director->MainCamera();
    EXADSManager::ShowBanner(EXADSManager::RectAdsID, {p.x, p.y}, camera);
}

// Takes the id by value, so the waiting routine holds no pointer to the panel or its controller.
Tolq::Engine::Routine DestroyPanelAtFrameEnd(std::int32_t uiid) {
    co_await Tolq::Engine::WaitForEndOfFrame{};
    if (auto* bus = Tolq::TQEventManager::SP())
        bus->ExecuteEvent(Tolq::TQUIEvent::UIDestory, {Variant(uiid)});
}

void StartOnDirectorHost(Tolq::Engine::Routine routine) {
    // Without a director the routine is not started here, and the panel is not destroyed by it.
    if (auto* director = Tolq::TQDirector::SP())
        director->StartRoutine(std::move(routine), "delayClose");
}

}  // namespace Game
