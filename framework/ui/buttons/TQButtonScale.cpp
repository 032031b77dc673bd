/*
 * Turns pointer events on an image button into press feedback, clicks and long presses. Awake
 * gives the image a material of its own, so greying it stays local. OnEnable registers onLoop with
 * the scheduler when long press is on, and OnDisable takes it out again. Pointer down and up set
 * the scale and the held flag; onLoop polls that flag, so a long press needs no pointer event of
 * its own.
 */
#include "framework/ui/buttons/TQButtonScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/EventData.h"
#include "engine/ui/Image.h"
#include "framework/core/TQEventManager.h"
#include "framework/core/TQSchedule.h"
#include "framework/ui/buttons/TQUIMaterials.h"

namespace Tolq {

using namespace Engine;

void PublishButtonClick() {
    // Built once, on the first call, and reused by both button kinds. Without a bus the click is
    // dropped silently and the caller goes on to its own handlers.
    static const TQEventTag tag(kTQButtonClickEvent);
    if (TQEventManager* bus = TQEventManager::SP()) bus->ExecuteEvent(tag);
}

void TQButtonScale::Awake() {
    // A repeated call stops here, so the image's material is not replaced a second time.
    if (m_image) return;
    m_image = gameObject()->GetComponent<Image>();
    if (!m_image) return;
    m_image->SetMaterial(TQUIMaterials::NewDefault());
    // SetInteractable called before this point finds no image and only stores the flag, so the
    // grey has to be applied here.
    if (!m_Interactable) TQUIMaterials::SetGray(*m_image, true);  // authored as not interactable
}

void TQButtonScale::SetInteractable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    if (m_image) TQUIMaterials::SetGray(*m_image, !value);
}

void TQButtonScale::OnEnable() {
    m_isDown = false;
    if (!m_isLongPress) return;
    if (TQSchedule* schedule = TQSchedule::SP()) {
        schedule->AddScheduleEntry(TQLoopHandler::Bind<&TQButtonScale::onLoop>(this), this, 500,
                                   false);
        // Set only once an entry exists; OnDisable relies on it to decide whether there is
        // anything to remove.
        m_looping = true;
    } else {
        Log::Warning(
            Cat("TQButtonScale \"", gameObject()->name(), "\": no scheduler, no long press"));
    }
}

void TQButtonScale::OnDisable() {
    m_isDown = false;
    // By what was registered, not by the flag: the flag may have changed while enabled, and a
    // left-over entry would call a destroyed button.
    if (!m_looping) return;
    m_looping = false;
    if (TQSchedule* schedule = TQSchedule::SP())
        schedule->RemoveSchedule(TQLoopHandler::Bind<&TQButtonScale::onLoop>(this), this);
}

namespace {
// The left mouse button; every touch counts as it.
bool isLeft(const PointerEventData& e) {
    return e.button() == PointerEventData::InputButton::Left;
}
}  // namespace

void TQButtonScale::OnPointerDown(PointerEventData& eventData) {
    if (!m_Interactable || !isLeft(eventData)) return;
    transform()->SetLocalScale({scale, scale, 1.0f});
    m_isDown = true;
}

void TQButtonScale::OnPointerUp(PointerEventData& eventData) {
    if (!m_Interactable || !isLeft(eventData)) return;
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    m_isDown = false;
}

void TQButtonScale::OnPointerClick(PointerEventData& eventData) {
    if (!m_Interactable || !isLeft(eventData)) return;
    PublishButtonClick();
    onClick.Invoke();
}

void TQButtonScale::onLoop(float) {
    // Fires on every scheduler call while the button is held, not once per press.
    if (m_isDown) onLongPress.Invoke();
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQButtonScale, "TQButtonScale") {
    using B = Tolq::TQButtonScale;
    t.Field("scale", &B::scale);
    t.Property("m_isLongPress", &B::isLongPress, &B::SetIsLongPress);
    // Goes through the setter, so a value that differs from the current one also updates the grey
    // when the image is known.
    t.Property("m_Interactable", &B::interactable, &B::SetInteractable);
}
