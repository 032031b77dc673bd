#pragma once
// The push button of every panel: grows while pressed, fires a click, can fire a long-press
// event every frame while held, and greys out when not interactable. Only the left button (and
// every touch) counts.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventInterfaces.h"

namespace Tolq {

namespace Engine {
class Image;
}

// Published on the event bus, without arguments, on every click of a push or toggle button and
// before the button's own handlers run: the game plays its click sound from it.
inline constexpr const char* kTQButtonClickEvent = "TQButtonClick";
void PublishButtonClick();

class TQButtonScale : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler {
public:
    float scale = 1.1f;

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value);
    bool isLongPress() const { return m_isLongPress; }
    // Takes effect the next time the component is enabled.
    void SetIsLongPress(bool value) { m_isLongPress = value; }
    bool isDown() const { return m_isDown; }

    Multicast<void()> onClick;
    Multicast<void()> onLongPress;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void onLoop(float dlt);

    bool m_isLongPress = false;
    bool m_Interactable = true;
    bool m_isDown = false;
    bool m_looping = false;  // the scheduler holds an entry for this button
    Engine::ObjectRef<Engine::Image> m_image;
};

}  // namespace Tolq
