#pragma once
// Moves the level's orthographic camera for the story: a close-up on the touched (or a given)
// point while a dialogue plays, marked by a ring and a click; the way back; a shake before a win.
// Each level scene has its own main camera, bound on first use there.
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {
class Camera;
class GameObject;
}  // namespace Tolq::Engine

namespace Game {

class CameraCtrl : public Tolq::TQSingleton<CameraCtrl> {
public:
    static constexpr const char* kRingPrefab = "Prefab/quan";
    static constexpr const char* kClickSound = "btnsound";
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakePause = 1.0f;

    CameraCtrl();

    // How far the zoomed (half-size) view's centre may go from the origin and stay inside the
    // level picture.
    void ConfineScreenEdges();
    // Zooms in on the screen point of touch 0 (the mouse without a touch).
    void CameraMoving();
    // Zooms in on a world point.
    void CameraMoving(Tolq::Engine::Vector3 clickPoint);
    // The ring at a point, with the click sound.
    void setQuan(Tolq::Engine::Vector2 point);
    // Back to the resting view; hides the ring.
    void CameraReturn();
    // Shakes, pauses, then calls back, kShakeSeconds + kShakePause after the call.
    void CameraShake(Tolq::Delegate<void()> callback);

    float MaxX() const { return maxX; }
    float MaxY() const { return maxY; }
    float Speed() const { return m_speed; }
    Tolq::Engine::Vector3 ClickPoint() const { return m_ClickPoint; }
    Tolq::Engine::Camera* BoundCamera() const { return m_Camera.Get(); }
    Tolq::Engine::GameObject* Ring() const { return m_RingMarker.Get(); }

private:
    // Binds the main camera when none is bound or the bound one has gone.
    void setUp();
    // The ring, the click and the blur centre at a zoom target.
    void mark(Tolq::Engine::Vector2 point);
    // The target clamped to the zoomed view's limits; the dialogue bar may push it lower.
    Tolq::Engine::Vector3 clamp(Tolq::Engine::Vector3 p) const;

    Tolq::Engine::Vector3 m_defualtCameraPoint{0, 0, 0};
    Tolq::Engine::Vector3 m_ClickPoint{0, 0, 0};
    Tolq::Engine::ObjectRef<Tolq::Engine::Camera> m_Camera;
    float m_CameraSize = 0;
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> m_RingMarker;
    float m_speed = 0;
    float maxX = 0;
    float maxY = 0;
};

}  // namespace Game
