#pragma once
// The single active drag: its entry follows the primary pointer every frame, and when touch 0
// ends (or, without a touch screen, the left mouse button is let go) the object under that
// pointer is asked whether it takes the drop. Init must run once before the first drag.
#include <memory>

#include "engine/core/Singleton.h"
#include "framework/input/DragDataInfo.h"

namespace Tolq {

class DragManager : public TQSingleton<DragManager> {
public:
    // Joins the scheduler's per-frame entries (priority 500).
    void Init();
    // Makes info the active drag; a previous one is dropped without notice.
    void StartDrag(const std::shared_ptr<DragDataInfo>& info) { m_DragDataInfo = info; }
    // Removes the active drag's entry without resolving a drop.
    void ForceDestroy();
    // Ends the active drag as a drop over nothing: the entry gets OnDrop(false), no target is
    // asked. For drags cut short by the system (the window lost focus).
    void CancelDrag();
    // Resolves the active drag's drop under the pointer of fingerId.
    void FindDropGo(int fingerId);

    const std::shared_ptr<DragDataInfo>& ActiveDrag() const { return m_DragDataInfo; }

private:
    friend class TQSingleton<DragManager>;
    DragManager() = default;
    void _onLoop(float dlt);

    std::shared_ptr<DragDataInfo> m_DragDataInfo;
    // The drag whose drop is being resolved, and whether a handler force-destroyed it meanwhile.
    const DragDataInfo* m_resolving = nullptr;
    bool m_resolvingForced = false;
};

}  // namespace Tolq
