#pragma once
// The camera's 2D raycaster for scene objects, with a veto: a hit object whose raycast filters
// (ITQRaycastFilter components on the object itself) all refuse is dropped, so the pointer
// reaches what lies behind it. Two scratch lists made once; no allocation per raycast.
#include <cstdint>
#include <vector>

#include "engine/input/Physics2DRaycaster.h"
#include "framework/input/ITQRaycastFilter.h"

namespace Tolq {

class TQ2DRaycaster : public Engine::Physics2DRaycaster {
public:
    TQ2DRaycaster();

    void Raycast(const Engine::PointerEventData& e,
                 std::vector<Engine::RaycastResult>& results) override;

private:
    std::vector<Engine::RaycastResult> m_RaycastResults;
    std::vector<ITQRaycastFilter*> m_TQRaycastFilters;
    std::int32_t m_Count = 0;
};

}  // namespace Tolq
