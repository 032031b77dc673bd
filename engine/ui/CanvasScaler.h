#pragma once
// Sets its canvas's scale factor: a constant one, or one that follows the screen size against a
// reference resolution (matching width, height, or a blend of the two in log space).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m);
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    const Vector2& referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& r);
    ScreenMatchMode screenMatchMode() const { return match_; }
    void SetScreenMatchMode(ScreenMatchMode m);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float p);

    // The scale factor for a screen of the given size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies the rule to the canvas on this object (the canvas calls this every frame).
    void Handle();

    void OnEnable() override { Handle(); }

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 reference_{800, 600};
    ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace Tolq::Engine
