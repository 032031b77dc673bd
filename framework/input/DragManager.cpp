/*
 * Runs the one active drag from a per-frame callback: _onLoop moves the entry while the pointer is
 * held and resolves the drop on release, while ForceDestroy and CancelDrag end the drag early.
 * Entries and drop targets called on the way may end the drag or start another. For that reason
 * the methods hold their own shared pointer to the drag during such calls.
 */
#include "framework/input/DragManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/EventData.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/render/Camera.h"
#include "framework/core/TQSchedule.h"
#include "framework/input/DragComponents.h"
#include "framework/input/TQInputModule.h"

namespace Tolq {

using namespace Engine;

void DragManager::Init() {
    if (!TQSchedule::SP()) {
        Log::Error("DragManager::Init: there is no scheduler yet; drags will not move or end");
        return;
    }
    TQSchedule::SP()->AddScheduleEntry(TQLoopHandler::Bind<&DragManager::_onLoop>(this), this, 500,
                                       false);
}

void DragManager::ForceDestroy() {
    if (!m_DragDataInfo) return;
    // Moved out before the entry is called, so a nested ForceDestroy finds nothing to do and a
    // drag started by the entry is not overwritten.
    std::shared_ptr<DragDataInfo> info = std::move(m_DragDataInfo);
    // True when a drop target calls this for the very drag being resolved; FindDropGo then skips
    // the entry's OnDrop.
    if (info.get() == m_resolving) m_resolvingForced = true;
    if (DragEntryComponent* entry = info->DragEntry.Get()) entry->ForceDestroy();
}

void DragManager::CancelDrag() {
    if (!m_DragDataInfo) return;
    std::shared_ptr<DragDataInfo> info = std::move(m_DragDataInfo);
    if (DragEntryComponent* entry = info->DragEntry.Get()) entry->OnDrop(false, info);
}

void DragManager::FindDropGo(int fingerId) {
    // This copy keeps the drag alive even if a target clears the member.
    std::shared_ptr<DragDataInfo> info = m_DragDataInfo;
    if (!info) return;
    bool isDrop = false;
    m_resolving = info.get();
    // An earlier drop may have left this set.
    m_resolvingForced = false;
    TQInputModule* module = TQInputModule::Current();
    // The input module keeps touch records until the screen is empty, so a lifted finger can still
    // be looked up. Without a module or a record no target is asked, and the entry hears of a
    // failed drop.
    PointerEventData* data = module ? module->GetCurPointerData(fingerId) : nullptr;
    if (data && data->pointerCurrentRaycast().isValid()) {
        // Only the hit object itself is asked, not its parents.
        GameObject* go = data->pointerCurrentRaycast().gameObject.Get();
        if (auto* target = go->GetComponent<DropComponent>(); target && target->DropJudge(info)) {
            target->OnDrop(info);
            isDrop = true;
        }
    }
    m_resolving = nullptr;
    // A target that ended the drag itself (a win or a loss does) has removed the entry.
    if (m_resolvingForced) return;
    if (DragEntryComponent* entry = info->DragEntry.Get()) entry->OnDrop(isDrop, info);
}

void DragManager::_onLoop(float) {
    if (!m_DragDataInfo) return;
    // A copy, not a reference: finish compares it with the member after the handlers have run.
    const std::shared_ptr<DragDataInfo> active = m_DragDataInfo;
    auto finish = [&](int pointerId) {
        FindDropGo(pointerId);
        // A drop handler may have started the next drag; that one stays.
        if (m_DragDataInfo == active) m_DragDataInfo.reset();
    };
    if (Input::touchCount() > 0) {
        // Only the touch at index 0 counts; further fingers neither move nor end the drag.
        const Touch& t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            finish(t.fingerId);
            return;
        }
    } else if (!Input::touchSupported() && Input::GetMouseButtonUp(0)) {
        // Without a touch screen the left button plays the first finger.
        finish(PointerInputModule::kMouseLeftId);
        // The entry is not moved in the frame of the release, since its drop has just been
        // resolved.
        return;
    }
    Vector2 at;
    bool held = false;
    if (Input::touchCount() > 0) {
        held = true;  // the first finger is the primary button
        at = Input::GetTouch(0).position;
    } else if (Input::GetMouseButton(0)) {
        held = true;
        at = Input::mousePosition();
    }
    if (!held) return;
    if (DragEntryComponent* entry = active->DragEntry.Get())
        entry->MovePosition(Camera::main(), at);
}

}  // namespace Tolq
