#pragma once
// Animation clips: keyed curves over the properties of an object and its children, plus events
// that call methods by name. Resource "Anim/Bounce" is Anim/Bounce.anim.json (docs/animation.md).
#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {

class Sprite;

// A broken clip or controller; the field is the part that is wrong ("curves[1].keys[0]").
class AnimDataError : public ContentError {
public:
    using ContentError::ContentError;
};

enum class AnimProperty : std::uint8_t {
    LocalPosition,  // 3 numbers
    LocalScale,     // 3 numbers
    Rotation,       // degrees about the depth axis
    Color,          // of the sprite renderer or UI graphic on the object
    Alpha,          // that colour's alpha only
    Active,         // the object's own active flag (always stepped)
    Sprite,         // of the sprite renderer or UI image (always stepped)
};

enum class AnimInterpolation : std::uint8_t { Linear, Step, Curve };

struct AnimCurve {
    std::string path;  // from the animated object, "" for the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    int dims = 1;
    std::vector<float> times;                      // ascending
    std::vector<float> values;                     // dims per key (active: 0 or 1)
    std::vector<float> inTangents, outTangents;    // dims per key, for Curve
    std::vector<std::shared_ptr<Sprite>> sprites;  // per key, for Sprite

    // Numeric value at time t (clamped to the first and last key), dims floats into out.
    void Evaluate(float t, float* out) const;
    // Index of the key in force at time t (the last key at or before t; 0 before the first).
    std::size_t KeyAt(float t) const;
};

struct AnimEvent {
    float time = 0;
    std::string function;
    Variant argument;
};

class AnimationClip {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".anim.json"};
    static std::shared_ptr<AnimationClip> LoadFromFile(const std::string& path,
                                                       const std::filesystem::path& file);
    // Throws AnimDataError for a broken clip; empty when there is none.
    static std::shared_ptr<AnimationClip> LoadResource(const std::string& path);
    // Builds a clip from its JSON; source names it in errors.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc,
                                                   const std::string& source, std::string name);

    const std::string& name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimCurve>& curves() const { return curves_; }
    // Sorted by time.
    const std::vector<AnimEvent>& events() const { return events_; }

private:
    std::string name_, path_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimCurve> curves_;
    std::vector<AnimEvent> events_;
};

}  // namespace Tolq::Engine
