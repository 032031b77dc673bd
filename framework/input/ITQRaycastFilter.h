#pragma once
// Lets a scene object refuse pointer hits from the 2D raycaster: a hit stands when its object has
// no filter or at least one filter accepts it.
namespace Tolq {

class ITQRaycastFilter {
public:
    virtual ~ITQRaycastFilter() = default;
    virtual bool IsRaycastValid() = 0;
};

}  // namespace Tolq
