#include "framework/ui/canvas/TQCanvasMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/director/TQDirector.h"

namespace Tolq {

using namespace Engine;

void TQCanvasMatch::Start() {
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    if (!scaler) {
        Log::Error(Cat("TQCanvasMatch on \"", gameObject()->PathFrom(),
                       "\": no CanvasScaler on the object"));
        return;
    }
    TQDirector* director = TQDirector::SP();
    if (!director || !director->EngineConfig()) {
        Log::Error("TQCanvasMatch: the director has not started; the scaler keeps its settings");
        return;
    }
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetReferenceResolution(director->EngineConfig()->ReferenceResolution());
    scaler->SetMatchWidthOrHeight(director->MatchWidthOrHeight());
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQCanvasMatch, "TQCanvasMatch") {}
