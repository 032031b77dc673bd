#pragma once
// One drag: the picture that follows the finger and the payload the source chose.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace Tolq {

class DragEntryComponent;

struct DragDataInfo {
    Engine::ObjectRef<DragEntryComponent> DragEntry;
    Variant Data;
};

// Implemented by drag sources: makes the entry and the payload when a drag starts.
class IDrag {
public:
    virtual ~IDrag() = default;
    virtual std::shared_ptr<DragDataInfo> StartDrag() = 0;
};

}  // namespace Tolq
