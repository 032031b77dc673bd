/*
 * Answers a component's questions through its owning GameObject, giving null or false when there
 * is none, and turns a change of the enabled flag into activation or deactivation.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"
#include "engine/core/Transform.h"

namespace Tolq::Engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneRevision::BumpStructure();
    // With no object, or an inactive one, only the flag and the scene revision change.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        ComponentLifecycle::Activate(this);
    else
        ComponentLifecycle::Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string_view Component::TypeName() const {
    // For an unregistered type, typeid of this polymorphic object names its most derived class,
    // spelled as the implementation chooses.
    if (const TypeInfo* t = ComponentRegistry::Of(*this)) return t->name;
    return typeid(*this).name();
}

bool Component::SendMessage(std::string_view name, const Variant& arg) const {
    return gameObject_ ? gameObject_->SendMessage(name, arg) : false;
}

}  // namespace Tolq::Engine
