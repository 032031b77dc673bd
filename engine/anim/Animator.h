#pragma once
// The animation player: plays one state of its controller per layer, poses the object and its
// children from the state's clip, and calls the clip's events by name. Enabled animators advance
// in FramePhase::PostUpdate by game time; a disabled one keeps its pose and its place.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace Tolq::Engine {

struct AnimatorStateInfo {
    int layer = 0;
    std::string_view name;  // "" when the layer plays nothing
    std::uint32_t shortNameHash = 0;
    // Time in the state over the clip's length: 0 at the start, 1 at the end of the first pass;
    // a looping state goes on past 1 (1.5 is the middle of the second pass).
    float normalizedTime = 0;
    float length = 0;  // of the clip, in seconds
    float speed = 1;   // of the state
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    // Play's time for "leave the start to the animator": a state already playing goes on.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Starts every layer on its default state.
    void SetController(const std::shared_ptr<AnimatorController>& c);
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Advance by real time instead of game time (UI that animates while the game is paused).
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool u) { unscaledTime_ = u; }

    // Starts stateName on layer (-1: the first layer that has it) at normalizedTime (0 = start,
    // 1 = end of the first pass). With kKeepTime a state that is already playing is left as it
    // is, any other starts at 0. The pose follows at the next advance or Update(0).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Advances every layer by deltaTime seconds now and applies the pose; Update(0) applies the
    // pose of the current time at once. Works on a disabled animator too (that is how poses are
    // frozen); a zero step calls no events.
    void Update(float deltaTime);
    using Component::Update;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    bool HasState(int layer, std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The name of the clip the layer plays ("" for none).
    std::string_view CurrentClipName(int layer) const;

    // Looks the animated children up again (after the hierarchy under the animator changed).
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The frame's pass over enabled animators (the engine calls it).
    static void AdvanceAll(float deltaTime, float unscaledDeltaTime);

private:
    struct Binding;
    struct LayerPlay {
        int state = -1;
        double time = 0;    // seconds into the state, not wrapped
        bool fresh = true;  // the next advance includes its start time for events
        std::uint32_t serial = 0;
        std::vector<Binding>* bound = nullptr;
    };

    void ensureLayers();
    void advance(float dt, bool fromFrame);
    void pose(const LayerPlay& lp);
    struct EventWindow {
        std::size_t layer;
        std::uint32_t serial;
        double from, to;
        float len;
        bool loop, inclusive, stopOnDisable;
    };
    bool fireEvents(const AnimationClip& clip, const EventWindow& w,
                    const ObjectRef<Animator>& self);
    std::vector<Binding>& bindingsFor(std::size_t layer, int state);
    const AnimatorState* stateOf(const LayerPlay& lp) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1;
    bool unscaledTime_ = false;
    std::vector<LayerPlay> layers_;
    // Resolved targets per layer and state, built when a state is first posed.
    std::vector<std::vector<std::unique_ptr<std::vector<Binding>>>> bindings_;
    std::string lastMissing_;
    std::int32_t listSlot_ = -1;
    friend class AnimatorList;
};

}  // namespace Tolq::Engine
