#pragma once
// The game's input module: the stand-alone module with four differences. Ban stops all
// processing; touch or mouse is chosen by what the device supports, not by what happened this
// frame; touch records stay until a frame with no touch on the screen (so what was under a
// lifting finger can still be read); and GetCurPointerData reads a record without making one.
#include "engine/input/StandaloneInputModule.h"

namespace Tolq {

class TQInputModule : public Engine::StandaloneInputModule {
public:
    // While set, the module processes nothing at all: no events, no record updates.
    bool Ban() const { return m_Ban; }
    void SetBan(bool ban) { m_Ban = ban; }

    // The record of a pointer id (touches: the finger id), or null; never creates one.
    Engine::PointerEventData* GetCurPointerData(int fingerId) const {
        return GetLastPointerEventData(fingerId);
    }
    Engine::GameObject* GetFocusedGameObject() const { return GetCurrentFocusedGameObject(); }
    bool ForceAutoSelect() const { return false; }

    void Process() override;

    // The module the event system runs if it is this kind, else the one enabled last.
    static TQInputModule* Current();

    void OnEnable() override;
    void OnDisable() override;
    // Also cancels the active item drag: cut short by the system, it is no drop.
    void OnApplicationFocus(bool focused) override;

private:
    void processTouches();

    bool m_Ban = false;
};

}  // namespace Tolq
