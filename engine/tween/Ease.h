#pragma once
// Easing curves: progress in [0, 1] to eased progress. OutQuad is the default of every tween.
#include <optional>
#include <string_view>

namespace Tolq::Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves (about 10% past the end for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every curve; Back and Elastic leave the
// range in between. t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutQuad" -> Ease::OutQuad; empty for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Tolq::Engine
