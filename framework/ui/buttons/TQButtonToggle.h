#pragma once
// A two-state button that swaps its picture: the normal picture, or m_disableSp over it while in
// the disable state (the sound switch of the settings panel).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventInterfaces.h"

namespace Tolq {

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

using SButtonToggleEvent = Multicast<void(bool)>;

class TQButtonToggle : public Engine::Component, public Engine::IPointerClickHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool isDisable() const { return m_isDisable; }
    // From code: changes the state and fires onValueChange, never onClick.
    void SetIsDisable(bool value);
    Engine::Image* image();

    SButtonToggleEvent onClick;        // a user click, with the new state
    SButtonToggleEvent onValueChange;  // every change, by click or by code

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void toggle();
    // Shows the picture over the image's own one; empty shows the image's own again.
    void doSpriteSwap(const std::shared_ptr<Engine::Sprite>& picture);

    void Awake() override;

    // Editor-set.
    std::shared_ptr<Engine::Sprite> m_disableSp;
    bool m_isDisable = false;

private:
    bool m_interactable = true;
    Engine::ObjectRef<Engine::Image> m_image;
};

}  // namespace Tolq
