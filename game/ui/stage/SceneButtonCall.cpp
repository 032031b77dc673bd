/*
 * Forwards a button click to a scene component that knows the named operation. Start looks for a
 * receiver to report a bad name early and attaches the handler only if one exists; each click then
 * searches again, so no receiver pointer is kept between clicks.
 */
#include "game/ui/stage/SceneButtonCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
// Returns the first match in component order, passing over components that are being destroyed.
ISceneCalls* knowing(const GameObject* go, std::string_view method) {
    for (const auto& c : go->components())
        if (auto* calls = dynamic_cast<ISceneCalls*>(c.get());
            calls && !c->IsDestroying() && calls->HasCall(method))
            return calls;
    return nullptr;
}
}  // namespace

ISceneCalls* SceneButtonCall::Receiver() const {
    // A set target is the only object searched; there is no fallback to the button's parents.
    if (const GameObject* target = m_Target.Get()) return knowing(target, m_Method);
    for (const Transform* t = gameObject()->transform(); t; t = t->parent())
        if (ISceneCalls* calls = knowing(t->gameObject(), m_Method)) return calls;
    return nullptr;
}

void SceneButtonCall::Start() {
    auto* button = gameObject()->GetComponent<TQButtonScale>();
    if (!button) {
        Log::Error(Cat("SceneButtonCall on '", gameObject()->PathFrom(),
                       "': no TQButtonScale on the object"));
        return;
    }
    if (!Receiver()) {
        Log::Error(Cat("SceneButtonCall on '", gameObject()->PathFrom(), "': no component ",
                       m_Target.Get() ? "on the target" : "above the button", " has \"", m_Method,
                       "\"; the button does nothing"));
        return;
    }
    button->onClick.Add(Delegate<void()>::Bind<&SceneButtonCall::onClick>(this));
    m_bound = true;
}

void SceneButtonCall::OnDestroy() {
    // m_bound is true only if Start got as far as attaching the handler, so a button rejected
    // there needs no removal.
    if (!m_bound) return;
    if (auto* button = gameObject()->GetComponent<TQButtonScale>())
        button->onClick.Remove(Delegate<void()>::Bind<&SceneButtonCall::onClick>(this));
}

void SceneButtonCall::onClick() {
    if (ISceneCalls* calls = Receiver()) calls->RunCall(m_Method, m_Arg);
}

}  // namespace Game

TOLQ_COMPONENT(Game::SceneButtonCall, "SceneButtonCall") {
    t.Field("m_Method", &Game::SceneButtonCall::m_Method);
    t.Field("m_Arg", &Game::SceneButtonCall::m_Arg);
    t.Field("m_Target", &Game::SceneButtonCall::m_Target);
}
