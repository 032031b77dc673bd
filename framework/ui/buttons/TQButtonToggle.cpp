/*
 * Keeps a two-state flag and shows it by overriding the sprite of the image on the same object.
 * Clicks and SetIsDisable both store the new state first and then call toggle, which does not flip
 * anything: it shows the current state and fires onValueChange. On a click onClick fires last, so
 * its handlers run after the picture has changed.
 */
#include "framework/ui/buttons/TQButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/EventData.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace Tolq {

using namespace Engine;

Image* TQButtonToggle::image() {
    // Looked up on demand, so a sprite swap works even before Awake.
    if (!m_image) m_image = gameObject()->GetComponent<Image>();
    return m_image.Get();
}

void TQButtonToggle::Awake() {
    // A toggle authored in the disable state shows that state's picture from the start.
    if (m_isDisable) doSpriteSwap(m_disableSp);
}

void TQButtonToggle::SetIsDisable(bool value) {
    if (m_isDisable == value) return;
    m_isDisable = value;
    toggle();
}

void TQButtonToggle::toggle() {
    doSpriteSwap(m_isDisable ? m_disableSp : nullptr);
    onValueChange.Invoke(m_isDisable);
}

void TQButtonToggle::doSpriteSwap(const std::shared_ptr<Sprite>& picture) {
    if (Image* img = image()) img->SetOverrideSprite(picture);
}

void TQButtonToggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !m_interactable) return;
    PublishButtonClick();
    m_isDisable = !m_isDisable;
    toggle();
    onClick.Invoke(m_isDisable);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQButtonToggle, "TQButtonToggle") {
    using B = Tolq::TQButtonToggle;
    t.Property("m_interactable", &B::Interactable, &B::SetInteractable);
    // Plain fields: setting them here bypasses toggle, so no event fires; Awake applies the
    // picture.
    t.Field("m_disableSp", &B::m_disableSp);
    t.Field("m_isDisable", &B::m_isDisable);
}
