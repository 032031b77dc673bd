/*
 * Moves every layer's state through time, writes its clip's curves onto the target objects and
 * calls the clip's events by name. Enabling an animator puts it in one shared list; the frame pass
 * over that list calls advance, which steps the layer's time, poses, then fires the events passed
 * over. Update runs the same step by hand for one animator. Looked-up targets are cached per layer
 * and state, built at the first pose and dropped by SetController, Rebind or a Play that finds one
 * missing. Setters and event handlers can destroy, disable or restart the animator mid-step, so
 * advance and fireEvents check again after calling out.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimTargets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

namespace {
// Stands for "no key applied yet"; it matches no real key index, so the next pose writes the
// sprite.
constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
// A frame that jumps over many passes of a short looping clip calls the events of at most this
// many passes.
constexpr long long kMaxPassesPerStep = 100;
}  // namespace

// One curve of a clip joined to the object it drives. The curve pointer aims into the clip's own
// vector, so a binding must not outlive the controller that holds the clip.
struct Animator::Binding {
    const AnimCurve* curve = nullptr;
    ObjectRef<GameObject> go;
    AnimTargets::ColorTarget color;
    AnimTargets::SpriteTarget sprite;
    std::size_t lastKey = kNoKey;
};

// Enabled animators, advanced once per frame. Removal leaves a hole that is compacted after the
// pass, so enabling and disabling during a pass is safe; animators enabled during a pass join in
// the next frame.
class AnimatorList {
public:
    static AnimatorList& Get() {
        static AnimatorList list;
        return list;
    }
    // listSlot_ is both the index in list_ and the membership mark (-1 when absent), so a second
    // Add leaves the list as it is.
    void Add(Animator* a) {
        EngineLoop::Get().AddPhase(FramePhase::PostUpdate,
                                   Delegate<void()>::From<&AnimatorList::onFrame>());
        if (a->listSlot_ >= 0) return;
        a->listSlot_ = static_cast<std::int32_t>(list_.size());
        list_.push_back(a);
    }
    // During a pass the entry is only nulled: moving the others down would make Run skip one or
    // step it twice. Outside a pass the hole is closed at once.
    void Remove(Animator* a) {
        if (a->listSlot_ < 0) return;
        list_[static_cast<std::size_t>(a->listSlot_)] = nullptr;
        a->listSlot_ = -1;
        dirty_ = true;
        if (!running_) compact();
    }
    void Run(float dt, float udt) {
        running_ = true;
        // The count is fixed before the pass, so animators appended by an event wait for the next
        // one. Indexing also survives the reallocation such an append may cause.
        const std::size_t n = list_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Animator* a = list_[i]) a->advance(a->unscaledTime() ? udt : dt, true);
        running_ = false;
        compact();
    }

private:
    AnimatorList() { list_.reserve(256); }
    static void onFrame() { Get().Run(Time::deltaTime(), Time::unscaledDeltaTime()); }
    // Slides live entries down in order and rewrites their slots: [A, null, C] becomes [A, C], and
    // C's slot goes from 2 to 1. A stale slot would make a later Remove null the wrong entry.
    void compact() {
        if (!dirty_) return;
        dirty_ = false;
        std::size_t w = 0;
        for (Animator* a : list_)
            if (a) {
                a->listSlot_ = static_cast<std::int32_t>(w);
                list_[w++] = a;
            }
        list_.resize(w);
    }
    std::vector<Animator*> list_;
    bool running_ = false, dirty_ = false;
};

Animator::Animator() = default;

// The list holds raw pointers, so the animator has to leave it before its memory goes.
Animator::~Animator() {
    AnimatorList::Get().Remove(this);
}

void Animator::AdvanceAll(float deltaTime, float unscaledDeltaTime) {
    AnimatorList::Get().Run(deltaTime, unscaledDeltaTime);
}

// Emptying layers_ is what makes ensureLayers rebuild: it compares only layer counts, and a new
// controller may have as many layers as the old one. An empty controller leaves no layers.
void Animator::SetController(const std::shared_ptr<AnimatorController>& c) {
    controller_ = c;
    layers_.clear();
    bindings_.clear();
    ensureLayers();
}

// Gives each controller layer a play record and a binding slot per state, with the record on the
// default state at time 0. Called from each entry point that may come first, and does nothing once
// the counts agree.
void Animator::ensureLayers() {
    if (!controller_) return;
    const auto& cl = controller_->layers();
    if (layers_.size() == cl.size()) return;
    layers_.assign(cl.size(), LayerPlay{});
    bindings_.clear();
    bindings_.resize(cl.size());
    for (std::size_t l = 0; l < cl.size(); ++l) {
        layers_[l].state = cl[l].defaultState;
        bindings_[l].resize(cl[l].states.size());
    }
}

void Animator::Awake() {
    ensureLayers();
}

void Animator::OnEnable() {
    ensureLayers();
    AnimatorList::Get().Add(this);
}

void Animator::OnDisable() {
    AnimatorList::Get().Remove(this);
}

// Finds the layer index from lp's position in layers_, so lp must be a reference into that vector;
// a copy would give a meaningless index.
const AnimatorState* Animator::stateOf(const LayerPlay& lp) const {
    if (!controller_ || lp.state < 0) return nullptr;
    const std::size_t l = static_cast<std::size_t>(&lp - layers_.data());
    return &controller_->layers()[l].states[static_cast<std::size_t>(lp.state)];
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && controller_->FindState(layer, stateName) >= 0;
}

// Returns the cached targets of a state, looking them up on first use. Needs a valid layer and
// state index. A state without a clip gets an empty list, so it is not looked up again.
std::vector<Animator::Binding>& Animator::bindingsFor(std::size_t layer, int state) {
    auto& slot = bindings_[layer][static_cast<std::size_t>(state)];
    if (slot) return *slot;
    slot = std::make_unique<std::vector<Binding>>();
    const AnimatorState& st = controller_->layers()[layer].states[static_cast<std::size_t>(state)];
    if (!st.clip) return *slot;
    slot->reserve(st.clip->curves().size());
    for (const AnimCurve& c : st.clip->curves()) {
        Binding b;
        b.curve = &c;
        GameObject* target = c.path.empty() ? gameObject() : gameObject()->Find(c.path);
        // A missing target still gets a binding, with an empty go: pose passes over it, the
        // warning is not repeated each frame, and Play can see that a new lookup is due.
        if (!target) {
            Log::Warning(Cat("Animator on '", gameObject()->name(), "': clip '", st.clip->name(),
                             "' animates '", c.path, "', which is not there"));
        } else {
            b.go = target;
            if (c.property == AnimProperty::Color || c.property == AnimProperty::Alpha) {
                if (!AnimTargets::FindColor(target, b.color))
                    Log::Warning(Cat("Animator on '", gameObject()->name(), "': '", target->name(),
                                     "' has no sprite renderer or UI graphic to colour"));
            } else if (c.property == AnimProperty::Sprite) {
                if (!AnimTargets::FindSprite(target, b.sprite))
                    Log::Warning(Cat("Animator on '", gameObject()->name(), "': '", target->name(),
                                     "' has no sprite renderer or UI image for a sprite"));
            }
        }
        slot->push_back(std::move(b));
    }
    return *slot;
}

// Only the cached lookups go; layer times and states stay, and the next pose resolves the paths
// again.
void Animator::Rebind() {
    for (auto& layer : bindings_)
        for (auto& s : layer) s.reset();
}

// Picks the layer and state, sets the start time and marks the layer as restarted; nothing is
// posed here. An unknown state leaves the layer playing what it had.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    ensureLayers();
    if (!controller_) {
        Log::Warning(Cat("Animator on '", gameObject() ? gameObject()->name() : std::string(),
                         "' has no controller to play '", stateName, "'"));
        return;
    }
    int li = layer, si = -1;
    if (layer < 0) {
        for (int l = 0; l < layerCount() && si < 0; ++l)
            if ((si = controller_->FindState(l, stateName)) >= 0) li = l;
    } else {
        si = controller_->FindState(layer, stateName);
    }
    if (si < 0) {
        if (lastMissing_ != stateName) {  // once, not every frame of a state machine that insists
            lastMissing_ = std::string(stateName);
            Log::Warning(Cat("Animator on '", gameObject()->name(), "': no state '", stateName, "'",
                             layer >= 0 ? Cat(" on layer ", layer) : std::string()));
        }
        return;
    }
    LayerPlay& lp = layers_[static_cast<std::size_t>(li)];
    const AnimatorState& st =
        controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(si)];
    if (normalizedTime == kKeepTime) {
        // Returning before fresh and serial change lets a caller ask for the same state every
        // frame without restarting it or repeating its start events.
        if (lp.state == si) return;
        lp.time = 0;
    } else {
        const float len = st.clip ? st.clip->length() : 0.0f;
        // With a 2 second clip, 0.5 starts at 1.0 s and 1.5 at 3.0 s. NaN and infinities start at
        // 0. A negative start is kept only for a loop, where ClipTime wraps it.
        lp.time = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * len : 0.0;
        if (lp.time < 0 && !(st.loop && len > 0)) lp.time = 0;
    }
    if (lp.state != si) {
        lp.state = si;
        // A state entered again looks up targets that were missing or have gone since.
        auto& slot = bindings_[static_cast<std::size_t>(li)][static_cast<std::size_t>(si)];
        if (slot)
            for (const Binding& b : *slot)
                if (!b.go ||
                    ((b.curve->property == AnimProperty::Color ||
                      b.curve->property == AnimProperty::Alpha) &&
                     !b.color) ||
                    (b.curve->property == AnimProperty::Sprite && !b.sprite)) {
                    slot.reset();
                    break;
                }
    }
    // Forgets the last sprite key, so a restarted state writes its sprite even if the same key is
    // in force; another state may have changed it meanwhile.
    if (auto& slot = bindings_[static_cast<std::size_t>(li)][static_cast<std::size_t>(si)])
        for (Binding& b : *slot) b.lastKey = kNoKey;
    lp.fresh = true;
    // Tells an event step already running on this layer that its window is out of date.
    ++lp.serial;
}

// Passing false keeps events coming on a disabled animator, which a frame step would stop.
void Animator::Update(float deltaTime) {
    ensureLayers();
    advance(deltaTime, false);
}

namespace {
// Time within the clip: clamped for a single pass; for a loop the end of a pass shows the
// clip's last pose rather than its first.
float ClipTime(double t, float len, bool loop) {
    if (len <= 0) return 0;
    if (!loop) return static_cast<float>(t < 0 ? 0 : (t > len ? len : t));
    double m = std::fmod(t, static_cast<double>(len));
    if (m < 0) m += len;
    if (m == 0 && t > 0) m = len;
    return static_cast<float>(m);
}
}  // namespace

// Applies the curves in clip order, so where two write the same value the later one wins. Most
// cases compare first and skip the setter when nothing changes. Inactive targets are still posed,
// which lets an Active curve switch its object on again.
void Animator::pose(const LayerPlay& lp) {
    const AnimatorState* st = stateOf(lp);
    if (!st || !st->clip || !gameObject()) return;
    const float t = ClipTime(lp.time, st->clip->length(), st->loop);
    const std::size_t layer = static_cast<std::size_t>(&lp - layers_.data());
    auto& binds = bindingsFor(layer, lp.state);
    for (Binding& b : binds) {
        GameObject* go = b.go.Get();
        if (!go || go->IsDestroying()) continue;
        const AnimCurve& c = *b.curve;
        // Four floats are the widest value a curve yields here, a colour; Evaluate writes dims of
        // them.
        float v[4] = {0, 0, 0, 0};
        Transform* tr = go->transform();
        switch (c.property) {
            case AnimProperty::LocalPosition: {
                c.Evaluate(t, v);
                const Vector3 p(v[0], v[1], v[2]);
                if (tr->localPosition() != p) tr->SetLocalPosition(p);
                break;
            }
            case AnimProperty::LocalScale: {
                c.Evaluate(t, v);
                const Vector3 s(v[0], v[1], v[2]);
                if (tr->localScale() != s) tr->SetLocalScale(s);
                break;
            }
            case AnimProperty::Rotation: {
                c.Evaluate(t, v);
                const Quaternion q = AngleAxisDegrees(v[0], {0, 0, 1});
                if (tr->localRotation() != q) tr->SetLocalRotation(q);
                break;
            }
            case AnimProperty::Color: {
                Component* comp = b.color.component.Get();
                if (!comp || !b.color.set) break;
                c.Evaluate(t, v);
                const Color col(v[0], v[1], v[2], v[3]);
                if (b.color.get(comp) != col) b.color.set(comp, col);
                break;
            }
            case AnimProperty::Alpha: {
                Component* comp = b.color.component.Get();
                if (!comp || !b.color.set) break;
                c.Evaluate(t, v);
                // Only alpha is replaced, so the red, green and blue set by other code or by an
                // earlier Color curve survive.
                Color col = b.color.get(comp);
                if (col.a != v[0]) {
                    col.a = v[0];
                    b.color.set(comp, col);
                }
                break;
            }
            case AnimProperty::Active: {
                const bool on = c.values[c.KeyAt(t)] != 0;
                if (go->activeSelf() != on) go->SetActive(on);
                break;
            }
            case AnimProperty::Sprite: {
                Component* comp = b.sprite.component.Get();
                const std::size_t key = c.KeyAt(t);
                // The sprite is written only when the key changes, so one set by other code stays
                // until the next key. A binding without a component leaves lastKey alone.
                if (!comp || !b.sprite.set || key == b.lastKey) break;
                b.lastKey = key;
                b.sprite.set(comp, c.sprites[key]);
                break;
            }
        }
    }
}

// Steps each layer in turn: time, pose, events. A step of zero only poses.
void Animator::advance(float dt, bool fromFrame) {
    if (!controller_ || !gameObject()) return;
    ObjectRef<Animator> self(this);
    // Only a frame step on an enabled animator can be cut short by an event that disables it.
    const bool stopOnDisable = fromFrame && isActiveAndEnabled();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerPlay& lp = layers_[l];
        const AnimatorState* st = stateOf(lp);
        if (!st) continue;
        // Keep the clip alive even if an event swaps the controller.
        std::shared_ptr<AnimationClip> clip = st->clip;
        const float len = clip ? clip->length() : 0.0f;
        const bool loop = st->loop && len > 0;
        const double from = lp.time;
        // A step of 0.1 s at animator speed 2 and state speed 0.5 adds 0.1 s. Time is held at 0
        // from below for a single pass but runs on past the end, so normalizedTime can exceed 1
        // there too.
        lp.time += static_cast<double>(dt) * speed_ * st->speed;
        if (!loop && lp.time < 0) lp.time = 0;
        const bool inclusive = lp.fresh;
        // A zero step keeps the mark, so Play followed by Update(0) still fires an event at the
        // start time on the first real step.
        if (dt != 0) lp.fresh = false;
        pose(lp);
        if (!self) return;
        // Posing can run other code that swaps the controller, hence the check on l before layers_
        // is read again.
        if (dt == 0 || !clip || clip->events().empty() || l >= layers_.size()) continue;
        const EventWindow w{l,    layers_[l].serial, from,         layers_[l].time, len,
                            loop, inclusive,         stopOnDisable};
        if (!fireEvents(*clip, w, self)) return;
    }
}

// Fires the events between w.from and w.to in playing order, backwards when time runs backwards.
// Returns false only when the animator is gone; any other early stop lets advance go on with the
// next layer.
bool Animator::fireEvents(const AnimationClip& clip, const EventWindow& w,
                          const ObjectRef<Animator>& self) {
    // False stops this layer's events; the animator itself is checked by the caller via self.
    auto fire = [&](const AnimEvent& e) {
        gameObject()->SendMessage(e.function, e.argument);
        if (!self || gameObject()->IsDestroying()) return false;
        if (w.layer >= layers_.size() || layers_[w.layer].serial != w.serial) return false;
        // An event that stopped the animator (a clip's end that freezes it) ends the step.
        return !(w.stopOnDisable && !isActiveAndEnabled());
    };
    // The window leaves out its start and includes its end, so an event on the border of two steps
    // fires once. Only the first step after a start counts the start itself.
    auto hits = [&w](double at) {
        return w.to > w.from ? ((at > w.from || (w.inclusive && at == w.from)) && at <= w.to)
                             : ((at < w.from || (w.inclusive && at == w.from)) && at >= w.to);
    };
    const auto& events = clip.events();
    if (w.to == w.from) return true;
    const bool forward = w.to > w.from;
    long long k0 = 0, k1 = 0;
    // Event times are per pass, so each pass touched is tried with its own offset. For a 2 second
    // loop going from 1.5 to 4.5, k runs 0 to 2, and an event at 0.5 is tried at 0.5, 2.5 and 4.5;
    // the last two fire.
    if (w.loop) {
        k0 = static_cast<long long>(std::floor(w.from / w.len));
        k1 = static_cast<long long>(std::floor(w.to / w.len));
        k1 = forward ? std::min(k1, k0 + kMaxPassesPerStep) : std::max(k1, k0 - kMaxPassesPerStep);
    }
    for (long long k = k0; forward ? k <= k1 : k >= k1; k += forward ? 1 : -1) {
        const double base = static_cast<double>(k) * w.len;
        const std::size_t n = events.size();
        for (std::size_t i = 0; i < n; ++i) {
            const AnimEvent& e = events[forward ? i : n - 1 - i];
            if (hits(base + e.time) && !fire(e)) return static_cast<bool>(self);
        }
    }
    return true;
}

// The name is a view into the controller's state, good only while that controller lives. A bad
// layer or an empty one gives the default info.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.layer = layer;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerPlay& lp = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState* st = stateOf(lp);
    if (!st) return info;
    info.name = st->name;
    info.shortNameHash = st->nameHash;
    info.length = st->clip ? st->clip->length() : 0.0f;
    info.speed = st->speed;
    info.loop = st->loop;
    // Without a clip length there is nothing to divide by: the state counts as finished, 1, once
    // any time has passed.
    info.normalizedTime =
        info.length > 0 ? static_cast<float>(lp.time / info.length) : (lp.time > 0 ? 1.0f : 0.0f);
    return info;
}

std::string_view Animator::CurrentClipName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const AnimatorState* st = stateOf(layers_[static_cast<std::size_t>(layer)]);
    return st && st->clip ? std::string_view(st->clip->name()) : std::string_view();
}

// Assigning "controller" as a property goes through SetController and so restarts every layer.
TOLQ_COMPONENT(Animator, "Animator") {
    t.Property("controller", &Animator::controller, &Animator::SetController);
    t.Property("speed", &Animator::speed, &Animator::SetSpeed);
    t.Property("unscaledTime", &Animator::unscaledTime, &Animator::SetUnscaledTime);
}

}  // namespace Tolq::Engine
