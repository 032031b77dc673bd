#pragma once
// The stand-alone input module: touches and mouse become pointer events (down, up, click,
// enter, exit, drags, drop, scroll); the navigation axes and buttons become move, submit and
// cancel events for the selected object.
#include <string>

#include "engine/input/PointerInputModule.h"

namespace Tolq::Engine {

class StandaloneInputModule : public PointerInputModule {
public:
    enum class InputMode { Mouse = 0, Buttons = 1 };
    InputMode inputMode() const { return InputMode::Mouse; }

    const std::string& horizontalAxis() const { return m_HorizontalAxis; }
    void SetHorizontalAxis(const std::string& a) { m_HorizontalAxis = a; }
    const std::string& verticalAxis() const { return m_VerticalAxis; }
    void SetVerticalAxis(const std::string& a) { m_VerticalAxis = a; }
    const std::string& submitButton() const { return m_SubmitButton; }
    void SetSubmitButton(const std::string& b) { m_SubmitButton = b; }
    const std::string& cancelButton() const { return m_CancelButton; }
    void SetCancelButton(const std::string& b) { m_CancelButton = b; }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void SetInputActionsPerSecond(float r) { m_InputActionsPerSecond = r; }
    float repeatDelay() const { return m_RepeatDelay; }
    void SetRepeatDelay(float d) { m_RepeatDelay = d; }
    bool forceModuleActive() const { return m_ForceModuleActive; }
    void SetForceModuleActive(bool f) { m_ForceModuleActive = f; }
    bool allowActivationOnMobileDevice() const { return m_ForceModuleActive; }
    void SetAllowActivationOnMobileDevice(bool f) { m_ForceModuleActive = f; }

    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;
    // Losing focus lets go of every held pointer at once: its lifts would arrive while input is
    // ignored, or never.
    void OnApplicationFocus(bool focused) override;

    // The object under the mouse's left-button pointer at the last mouse step.
    GameObject* GetCurrentFocusedGameObject() const { return m_CurrentFocusedGameObject.Get(); }

protected:
    // Desktop builds ignore input while the window has no focus; phones never do.
    bool ShouldIgnoreEventsOnNoFocus() const;
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    Vector2 GetRawMoveVector() const;
    // Every touch of the frame (indirect ones skipped); false when there was none.
    bool ProcessTouchEvents();
    // Each direct touch of this frame; released records are dropped unless kept. Returns the
    // touch count.
    int ProcessTouches(bool keepReleasedRecords);
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMouseEvent(int id = 0);
    void ProcessMousePress(MouseButtonEventData& data);
    void ClearSelection();
    // Each record that holds a press or a drag gets its pointer up and end of drag (no click,
    // no drop), everything entered gets its exit, and the records go.
    void ReleaseHeldPointers();

    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::string m_SubmitButton = "Submit";
    std::string m_CancelButton = "Cancel";
    float m_InputActionsPerSecond = 10;
    float m_RepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;

    float m_PrevActionTime = 0;
    Vector2 m_LastMoveVector{0, 0};
    int m_ConsecutiveMoveCount = 0;
    Vector2 m_LastMousePosition{0, 0};
    Vector2 m_MousePosition{0, 0};
    ObjectRef<GameObject> m_CurrentFocusedGameObject;

private:
    void PressStep(PointerEventData& data, GameObject* currentOverGo);
    void PressTargets(PointerEventData& data, GameObject* currentOverGo);
    void ReleaseStep(PointerEventData& data, GameObject* currentOverGo);
};

}  // namespace Tolq::Engine
