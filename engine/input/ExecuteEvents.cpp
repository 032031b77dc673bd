/*
 * Supports Execute with a snapshot of handlers: Collect filters an object's components into a
 * HandlerList, and at() tests each again just before it runs.
 */
#include "engine/input/ExecuteEvents.h"

#include "engine/core/Log.h"

namespace Tolq::Engine::ExecuteEvents::detail {

void HandlerList::Add(Component* c) {
    // The first eight fit in inline_; the ninth, index 8, lands in more_[0].
    if (n_ < inline_.size())
        inline_[n_] = c;
    else
        more_.emplace_back(c);
    ++n_;
}

Component* HandlerList::at(std::size_t i) const {
    Component* c = i < inline_.size() ? inline_[i].Get() : more_[i - inline_.size()].Get();
    // A handler disabled since Collect is skipped too, though Execute still counts it in its
    // result.
    return c && !c->IsDestroying() && c->isActiveAndEnabled() ? c : nullptr;
}

void Collect(GameObject* go, Probe probe, HandlerList& out) {
    const auto& comps = go->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsDestroying() && c->isActiveAndEnabled() && probe(c)) out.Add(c);
    }
}

bool HasHandler(const GameObject* go, Probe probe) {
    for (const auto& c : go->components())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && probe(c.get())) return true;
    return false;
}

void ReportFailure(Component* handler, const std::exception& e) {
    GameObject* go = handler->gameObject();
    Log::Error(Cat("Event handler ", handler->TypeName(), " on '",
                   go ? go->PathFrom() : std::string("?"), "' failed: ", e.what()));
}

}  // namespace Tolq::Engine::ExecuteEvents::detail
