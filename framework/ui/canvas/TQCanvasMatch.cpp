/*
 * Copies the published screen fit into the canvas scaler of the same object. This happens at Start
 * only, so the fit must be published before then, and a later Publish does not reach this scaler.
 */
#include "framework/ui/canvas/TQCanvasMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/ui/canvas/TQScreenFit.h"

namespace Tolq {

using namespace Engine;

void TQCanvasMatch::Start() {
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    if (!scaler) {
        Log::Error(Cat("TQCanvasMatch on \"", gameObject()->PathFrom(),
                       "\": no CanvasScaler on the object"));
        return;
    }
    // Both lookups come before the first write, so a failure leaves the scaler as authored instead
    // of half configured.
    const TQScreenFit* fit = TQScreenFit::Current();
    if (!fit) {
        Log::Error("TQCanvasMatch: the director has not started; the scaler keeps its settings");
        return;
    }
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetReferenceResolution(fit->referenceResolution);
    scaler->SetMatchWidthOrHeight(fit->matchWidthOrHeight);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQCanvasMatch, "TQCanvasMatch") {}
