#pragma once
// Animator controllers: named states (clip, loop, speed) on one or more layers, each layer with a
// default state. Resource "Anim/Card" is Anim/Card.controller.json (docs/animation.md).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace Tolq::Engine {

struct AnimatorState {
    std::string name;
    std::uint32_t nameHash = 0;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state that animates nothing
    bool loop = false;
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;  // -1 when the layer has no states
};

class AnimatorController {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".controller.json"};
    static std::shared_ptr<AnimatorController> LoadFromFile(const std::string& path,
                                                            const std::filesystem::path& file);
    // Throws AnimDataError for a broken controller or clip; empty when there is none.
    static std::shared_ptr<AnimatorController> LoadResource(const std::string& path);
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc,
                                                        const std::string& source);

    const std::string& ResourcePath() const { return path_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    // Index of the state in the layer, or -1.
    int FindState(int layer, std::string_view name) const;

    // The hash an AnimatorStateInfo carries for a state name (32-bit FNV-1a of its UTF-8 bytes).
    static std::uint32_t StringToHash(std::string_view name);

private:
    std::string path_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace Tolq::Engine
