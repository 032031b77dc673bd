/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Changes
 * of value, range or rounding go through Set, which clamps, stores, redraws and then may notify
 * listeners. Pointer input takes the same path: a screen point becomes a fraction of the track,
 * then a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tolq::Engine {

float Slider::Clamp(float v) const {
    // The bounds are sorted first because std::clamp is undefined when low exceeds high, and min_
    // may be set above max_.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Even an unchanged value needs a redraw, since the range may have moved: value 5 with max
    // raised from 10 to 20 drops from 0.5 to 0.25 without an event.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. An inverted one works: min 10, max 0, value 2.5 gives
    // 0.75.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis =
        (direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom) ? 1 : 0;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* f = fill_.Get()) {
        // Only the component along the slide axis is changed. A reversed fill grows from the far
        // end: n = 0.25 spans 0.75 to 1.
        Vector2 lo = f->anchorMin(), hi = f->anchorMax();
        if (reversed) {
            lo[axis] = 1 - n;
            hi[axis] = 1;
        } else {
            lo[axis] = 0;
            hi[axis] = n;
        }
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (RectTransform* h = handle_.Get()) {
        Vector2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::SetValueFromScreenPoint(const Vector2& sp, const Camera* cam) {
    // This blocks pointer input only; SetValue still works from code.
    if (!interactable_) return;
    // The track is the parent of the fill (or handle), else the slider itself.
    RectTransform* track = nullptr;
    for (RectTransform* r : {fill_.Get(), handle_.Get()})
        if (r && !track) track = dynamic_cast<RectTransform*>(r->parent());
    if (!track) track = dynamic_cast<RectTransform*>(transform());
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, sp, cam, local)) return;
    const Rect r = track->rect();
    const int axis =
        (direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom) ? 1 : 0;
    const float size = axis ? r.height : r.width;
    if (size <= 0) return;
    // With xMin -100, width 200 and local.x 50, n is 0.75, or 0.25 when reversed. Points beyond
    // the track are clamped in SetNormalizedValue.
    float n = ((axis ? local.y - r.yMin() : local.x - r.xMin())) / size;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

using Direction = Slider::Direction;
TOLQ_NAMED_ENUM(Direction, TOLQ_ENUM_NAME(Direction, LeftToRight),
                TOLQ_ENUM_NAME(Direction, RightToLeft), TOLQ_ENUM_NAME(Direction, BottomToTop),
                TOLQ_ENUM_NAME(Direction, TopToBottom));

struct SliderFields {
    // These bind the members themselves, not the setters, so a write through them skips Clamp and
    // the event.
    static void Describe(TypeBuilder<Slider>& t) {
        t.Field("fillRect", &Slider::fill_);
        t.Field("handleRect", &Slider::handle_);
        t.Field("minValue", &Slider::min_);
        t.Field("maxValue", &Slider::max_);
        t.Field("wholeNumbers", &Slider::whole_);
        t.Field("value", &Slider::value_);
        t.Field("interactable", &Slider::interactable_);
        t.Field("direction", &Slider::direction_);
    }
};

TOLQ_COMPONENT(Slider, "Slider") {
    SliderFields::Describe(t);
}

}  // namespace Tolq::Engine
