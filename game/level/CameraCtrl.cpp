/*
 * Drives the main camera with tweens: a zoom to half the resting size around a point, the way
 * back, and a shake. Both zooms bind the camera through setUp, mark the unclamped point with ring,
 * sound and blur, then move towards a clamped centre. CameraReturn uses the position and size that
 * setUp stored, so these must be taken from the camera at rest.
 */
#include "game/level/CameraCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/ui/effects/BlurCtrl.h"
#include "game/data/WordConfig.h"

namespace Game {

using namespace Tolq::Engine;

CameraCtrl::CameraCtrl() : m_speed(WordConfig::SP()->Speed()) {}

void CameraCtrl::setUp() {
    // While the bound camera lives, the resting values are not read again; a second zoom would
    // otherwise store a zoomed view as the resting one.
    if (m_Camera) return;
    m_Camera = Camera::main();
    if (!m_Camera) return;
    m_CameraSize = m_Camera->orthographicSize();
    m_defualtCameraPoint = m_Camera->transform()->position();
    ConfineScreenEdges();
}

// The orthographic size is half the view's height, so the zoomed view reaches 0.5 * size up and
// down. With ImgHHalf 7.2 and a size of 5, maxY is 7.2 - 2.5 = 4.7; with ImgWHalf 4.8 and an
// aspect of 0.5, maxX is 4.8 - 1.25 = 3.55.
void CameraCtrl::ConfineScreenEdges() {
    const WordConfig* cfg = WordConfig::SP();
    const Platform::ScreenSize screen = Platform::Screen();
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1;
    maxY = cfg->ImgHHalf() - 0.5f * m_CameraSize;
    maxX = cfg->ImgWHalf() - 0.5f * m_CameraSize * aspect;
}

Vector3 CameraCtrl::clamp(Vector3 p) const {
    const WordConfig* cfg = WordConfig::SP();
    // std::clamp needs lo <= hi; a picture smaller than the view pins the centre to the origin.
    auto between = [](float v, float lo, float hi) {
        return lo > hi ? 0.0f : std::clamp(v, lo, hi);
    };
    p.x = between(p.x, -maxX, maxX);
    // The vertical range is not symmetric: with maxY 4.7, SayHeight 0.5 and Ypoint 1, y may run
    // from -4.95 to 5.7.
    p.y = between(p.y, -0.5f * cfg->SayHeight() - maxY, maxY + cfg->Ypoint());
    return p;
}

void CameraCtrl::CameraMoving(Vector3 clickPoint) {
    setUp();
    if (!m_Camera) return;
    mark({clickPoint.x, clickPoint.y});
    Vector3 to = clamp(clickPoint);
    // The move keeps the camera's own depth; the z of the given point is ignored.
    to.z = m_defualtCameraPoint.z;
    Tweens::Move(m_Camera->transform(), to, m_speed).SetEase(Ease::Linear);
    Tweens::OrthoSize(m_Camera.Get(), 0.5f * m_CameraSize, m_speed).SetEase(Ease::Linear);
}

void CameraCtrl::CameraMoving() {
    setUp();
    if (!m_Camera) return;
    const Vector2 screen =
        Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    // Converted before the tweens start, with the view as it is at the touch.
    Vector3 world = m_Camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world.z = m_defualtCameraPoint.z;
    mark({world.x, world.y});
    m_ClickPoint = clamp(world);
    Tweens::Move(m_Camera->transform(), m_ClickPoint, m_speed);
    Tweens::OrthoSize(m_Camera.Get(), 0.5f * m_CameraSize, m_speed);
}

// The ring is created on first use and then reused; if it has been destroyed, it is made again. A
// missing prefab costs only the ring, as the click still sounds.
void CameraCtrl::setQuan(Vector2 point) {
    if (!m_RingMarker) {
        auto prefab = Prefab::LoadResource(kRingPrefab);
        if (!prefab) {
            Tolq::Log::Warning(Tolq::Cat("CameraCtrl: no ring prefab '", kRingPrefab, "'"));
        } else {
            m_RingMarker = prefab->Instantiate(nullptr);
        }
    }
    if (m_RingMarker) {
        m_RingMarker->SetActive(true);
        m_RingMarker->transform()->SetPosition({point.x, point.y, 0});
    }
    if (auto* audio = Tolq::TQAudioManager::SP()) audio->PlaySound(kClickSound, false);
}

void CameraCtrl::mark(Vector2 point) {
    setQuan(point);
    // The blur centres on the same point; it is only there once the launch has set it up.
    if (Tolq::BlurCtrl::SP()->material) Tolq::BlurCtrl::SP()->Point(point);
}

void CameraCtrl::CameraReturn() {
    setUp();
    if (m_Camera) {
        Tweens::Move(m_Camera->transform(), m_defualtCameraPoint, 0.5f * m_speed)
            .SetEase(Ease::Linear);
        Tweens::OrthoSize(m_Camera.Get(), m_CameraSize, 0.5f * m_speed).SetEase(Ease::Linear);
    }
    // Outside the camera check, so the ring is hidden even when there is no camera to move.
    if (m_RingMarker) m_RingMarker->SetActive(false);
}

void CameraCtrl::CameraShake(Tolq::Delegate<void()> callback) {
    if (!m_Camera) m_Camera = Camera::main();
    Sequence seq = Tweens::NewSequence();
    // Without a camera the pause still passes, so what follows keeps its timing.
    if (m_Camera)
        seq.Append(
            Tweens::ShakePosition(m_Camera->transform(), kShakeSeconds, {1, 0, 0}, 50, 90, true));
    else
        seq.AppendInterval(kShakeSeconds);
    // Sequence steps run one after another, so the callback comes at 0.5 + 1.0 = 1.5 seconds.
    seq.AppendInterval(kShakePause);
    if (callback) seq.AppendCallback(callback);
}

}  // namespace Game
