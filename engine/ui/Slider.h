#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle and a handle whose
// anchors follow the normalised value. Dragging is fed by the pointer layer through
// SetValueFromScreenPoint.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Camera;
class RectTransform;

class Slider : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    // Fired with the new value whenever it changes (not by SetValueWithoutNotify).
    Multicast<void(float)>& onValueChanged() { return onValueChanged_; }

    // Moves the value to where a pointer is over the slider's track (its fill area or itself).
    void SetValueFromScreenPoint(const Vector2& screenPoint, const Camera* eventCamera);

    void OnEnable() override { UpdateVisuals(); }

private:
    friend struct SliderFields;
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    bool interactable_ = true;
    Direction direction_ = Direction::LeftToRight;
    ObjectRef<RectTransform> fill_, handle_;
    Multicast<void(float)> onValueChanged_;
};

}  // namespace Tolq::Engine
