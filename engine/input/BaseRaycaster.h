#pragma once
// A raycaster answers which objects lie under a pointer. Enabled raycasters register themselves;
// the event system asks all of them and sorts the hits together.
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/RaycastResult.h"

namespace Tolq::Engine {

class Camera;
class PointerEventData;

class BaseRaycaster : public Component {
public:
    // Appends this raycaster's hits for the pointer; nothing else in results is touched.
    virtual void Raycast(const PointerEventData& eventData,
                         std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    // Raycasters that draw above all cameras rank their hits first (higher first).
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // Enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();
    std::uint64_t enableOrder() const { return enableOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enableOrder_ = 0;
};

}  // namespace Tolq::Engine
