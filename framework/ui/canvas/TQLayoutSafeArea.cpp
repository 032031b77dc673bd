#include "framework/ui/canvas/TQLayoutSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/director/TQDirector.h"

namespace Tolq {

using namespace Engine;

void TQLayoutSafeArea::Start() {
    StartRoutine(fitNextFrame(), "fitNextFrame");
}

Routine TQLayoutSafeArea::fitNextFrame() {
    // One whole frame, whether or not the routine step of the starting frame resumes us.
    const auto started = Time::frameCount();
    do co_await WaitForFrame{};
    while (Time::frameCount() == started);
    float s = 1.0f;
    if (TQDirector* director = TQDirector::SP()) {
        s = director->UIScale();
    } else if (auto* canvas = gameObject()->GetComponentInParent<Canvas>();
               canvas && canvas->scaleFactor() > 0) {
        s = 1.0f / canvas->rootCanvas()->scaleFactor();  // the same units, without a director
    }
    Fit(s);
}

void TQLayoutSafeArea::Fit(float s) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect) {
        Log::Error(Cat("TQLayoutSafeArea on \"", gameObject()->PathFrom(),
                       "\": the object has no RectTransform"));
        return;
    }
    const float z = rect->localPosition().z;
    const Rect safe = Platform::SafeArea();
    const auto screen = Platform::Screen();
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    rect->SetOffsetMin({safe.x * s, safe.y * s});
    rect->SetOffsetMax({-(W - safe.x - safe.width) * s, -(H - safe.y - safe.height) * s});
    // Only the depth is put back: restoring x and y too would slide the rectangle back over
    // the notch and keep half of each inset on the wrong side.
    const Vector3 p = rect->localPosition();
    if (p.z != z) rect->SetLocalPosition({p.x, p.y, z});
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQLayoutSafeArea, "TQLayoutSafeArea") {}
