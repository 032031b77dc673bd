/*
 * Works out a scale factor, fixed or from the screen size, and hands it to the root canvas on the
 * same object. Each setter stores its value and calls Handle, so a change applies at once;
 * Canvas::PrepareFrame calls Handle too, which picks up a resized screen. The values held here
 * win: Handle overwrites what was set on the canvas directly.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"

namespace Tolq::Engine {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // A zero size would lead to a division by zero or the logarithm of zero, so the factor falls
    // back to 1.
    if (reference_.x <= 0 || reference_.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float sx = w / reference_.x, sy = h / reference_.y;
    switch (match_) {
        // For a 1600x600 screen and an 800x600 reference, sx = 2 and sy = 1: Expand gives 1,
        // Shrink gives 2.
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space so a weight of 0.5 treats doubling and halving alike.
            const float t = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
            // With sx = 2, sy = 0.5 and t = 0.5 the logarithms 1 and -1 cancel and give 1; a
            // linear blend would give 1.25.
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
    }
}

void CanvasScaler::Handle() {
    if (!gameObject()) return;
    Canvas* c = gameObject()->GetComponent<Canvas>();
    // A nested canvas is left alone, since its root's scale already applies to it.
    if (!c || !c->isRootCanvas()) return;
    const auto screen = Platform::Screen();
    c->SetScaleFactor(
        ComputeScaleFactor(static_cast<float>(screen.width), static_cast<float>(screen.height)));
    c->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
    mode_ = m;
    Handle();
}
void CanvasScaler::SetScaleFactor(float f) {
    // Zero or a negative value becomes 1 here, because Canvas would ignore it and keep its old
    // factor.
    scaleFactor_ = f > 0 ? f : 1.0f;
    Handle();
}
void CanvasScaler::SetReferenceResolution(const Vector2& r) {
    reference_ = r;
    Handle();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    match_ = m;
    Handle();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = m;
    Handle();
}
void CanvasScaler::SetReferencePixelsPerUnit(float p) {
    referencePixelsPerUnit_ = p;
    Handle();
}

using ScaleMode = CanvasScaler::ScaleMode;
using ScreenMatchMode = CanvasScaler::ScreenMatchMode;
TOLQ_NAMED_ENUM(ScaleMode, TOLQ_ENUM_NAME(ScaleMode, ConstantPixelSize),
                TOLQ_ENUM_NAME(ScaleMode, ScaleWithScreenSize));
TOLQ_NAMED_ENUM(ScreenMatchMode, TOLQ_ENUM_NAME(ScreenMatchMode, MatchWidthOrHeight),
                TOLQ_ENUM_NAME(ScreenMatchMode, Expand), TOLQ_ENUM_NAME(ScreenMatchMode, Shrink));

// Properties may be set in any order: each setter applies the rule again, so the last one works
// with all the values.
TOLQ_COMPONENT(CanvasScaler, "CanvasScaler") {
    t.Property<ScaleMode>("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
    t.Property<float>("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor);
    t.Property<const Vector2&>("referenceResolution", &CanvasScaler::referenceResolution,
                               &CanvasScaler::SetReferenceResolution);
    t.Property<ScreenMatchMode>("screenMatchMode", &CanvasScaler::screenMatchMode,
                                &CanvasScaler::SetScreenMatchMode);
    t.Property<float>("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
                      &CanvasScaler::SetMatchWidthOrHeight);
    t.Property<float>("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                      &CanvasScaler::SetReferencePixelsPerUnit);
}

}  // namespace Tolq::Engine
