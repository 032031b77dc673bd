/*
 * Keeps the list of enabled raycasters: OnEnable appends each one once and stamps it with a rising
 * number, OnDisable removes it, and All hands out the live list.
 */
#include "engine/input/BaseRaycaster.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace Tolq::Engine {

namespace {
std::vector<BaseRaycaster*>& Registry() {
    static std::vector<BaseRaycaster*> all = [] {
        std::vector<BaseRaycaster*> v;
        v.reserve(32);
        return v;
    }();
    return all;
}
// Starts at 1, so an order of 0 marks a raycaster never enabled.
std::uint64_t g_nextOrder = 1;
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::All() {
    return Registry();
}

void BaseRaycaster::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    enableOrder_ = g_nextOrder++;
}

void BaseRaycaster::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace Tolq::Engine

TOLQ_COMPONENT(Tolq::Engine::BaseRaycaster, "BaseRaycaster") {}
