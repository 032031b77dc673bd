#include "framework/ui/canvas/TQLayoutSafeArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/canvas/TQScreenFit.h"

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
    // Canvas units per screen pixel of the canvas this rectangle is drawn on.
    float own = 0.0f;
    if (auto* canvas = gameObject()->GetComponentInParent<Canvas>();
        canvas && canvas->rootCanvas()->scaleFactor() > 0)
        own = 1.0f / canvas->rootCanvas()->scaleFactor();
    float s = own > 0 ? own : 1.0f;  // without a director: the same units
    if (const TQScreenFit* fit = TQScreenFit::Current()) {
        s = fit->uiScale;
        // A canvas scaled otherwise (no TQCanvasMatch) gets insets of the wrong size, and its UI
        // no longer meets the world the camera shows; say so instead of fitting silently wrong.
        if (own > 0 && std::abs(own - s) > 0.01f * s)
            Log::Warning(Cat("TQLayoutSafeArea on \"", gameObject()->PathFrom(),
                             "\": its canvas has ", own, " units per pixel, the screen fit ", s,
                             "; give the canvas a TQCanvasMatch"));
    }
    Fit(s);
}

void TQLayoutSafeArea::Update() {
    // A banner shown or hidden, or new insets: one integer compared per frame.
    if (m_fitted && Platform::InsetsVersion() != m_version) Fit(m_scale);
}

void TQLayoutSafeArea::Fit(float s) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect) {
        Log::Error(Cat("TQLayoutSafeArea on \"", gameObject()->PathFrom(),
                       "\": the object has no RectTransform"));
        return;
    }
    if (!m_fitted) {
        m_authoredMin = rect->offsetMin();
        m_authoredMax = rect->offsetMax();
    }
    m_fitted = true;
    m_scale = s;
    m_version = Platform::InsetsVersion();
    const float z = rect->localPosition().z;
    const Rect safe = Platform::SafeArea();
    const auto screen = Platform::Screen();
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    // Margins in canvas units; the banner sits on the bottom safe inset.
    const float left = safe.x * s, right = (W - safe.x - safe.width) * s;
    const float bottom = (safe.y + static_cast<float>(Platform::BannerHeight())) * s;
    const float top = (H - safe.y - safe.height) * s;
    // An anchor at 0 takes the left/bottom margin, at 1 minus the right/top one, in between a
    // share of both (a centred anchor keeps the rectangle centred in the safe area).
    auto shift = [&](Vector2 anchor) {
        return Vector2{left + (-right - left) * anchor.x, bottom + (-top - bottom) * anchor.y};
    };
    rect->SetOffsetMin(m_authoredMin + shift(rect->anchorMin()));
    rect->SetOffsetMax(m_authoredMax + shift(rect->anchorMax()));
    // Only the depth is put back: restoring x and y too would slide the rectangle back over
    // the notch and keep half of each inset on the wrong side.
    const Vector3 p = rect->localPosition();
    if (p.z != z) rect->SetLocalPosition({p.x, p.y, z});
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQLayoutSafeArea, "TQLayoutSafeArea") {}
