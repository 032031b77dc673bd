/*
 * Runs the base 2D raycast into a scratch list, then passes on the hits whose object has no filter
 * or has at least one that accepts. The scratch lists are members, cleared after use so that their
 * storage serves the next call.
 */
#include "framework/input/TQ2DRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/TypeTest.h"

namespace Tolq {

TQ2DRaycaster::TQ2DRaycaster() {
    // A starting capacity, not a limit.
    m_RaycastResults.reserve(64);
    m_TQRaycastFilters.reserve(64);
}

void TQ2DRaycaster::Raycast(const Engine::PointerEventData& e,
                            std::vector<Engine::RaycastResult>& results) {
    Physics2DRaycaster::Raycast(e, m_RaycastResults);
    const std::size_t count = m_RaycastResults.size();
    for (std::size_t i = 0; i < count; ++i) {
        Engine::RaycastResult& hit = m_RaycastResults[i];
        Engine::GameObject* go = hit.gameObject.Get();
        if (!go) continue;
        // Filters being destroyed have no say; an object with only such filters counts as
        // unfiltered.
        for (const auto& c : go->components())
            if (!c->IsDestroying() && Engine::IsA<ITQRaycastFilter>(c.get()))
                m_TQRaycastFilters.push_back(dynamic_cast<ITQRaycastFilter*>(c.get()));
        m_Count = static_cast<std::int32_t>(m_TQRaycastFilters.size());
        if (m_Count == 0) {
            // The index is the place in the shared output: with 3 results already there, the first
            // hit kept gets 3.
            hit.index = static_cast<float>(results.size());
            results.push_back(std::move(hit));
            continue;
        }
        for (ITQRaycastFilter* f : m_TQRaycastFilters) {
            if (f->IsRaycastValid()) {
                hit.index = static_cast<float>(results.size());
                results.push_back(std::move(hit));
                // Without this stop, a second accepting filter would add the hit again after it
                // was moved from.
                break;
            }
        }
        // Otherwise the next object would be judged by this one's filters as well.
        m_TQRaycastFilters.clear();
    }
    m_RaycastResults.clear();
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQ2DRaycaster, "TQ2DRaycaster") {
    t.Base<Tolq::Engine::Physics2DRaycaster>();
}
