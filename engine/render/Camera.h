#pragma once
// Cameras. World units are 100 picture pixels; a camera looks along its +z axis. Screen points
// are in pixels from the bottom-left corner, with z the distance in front of the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class ImageEffect;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    // The first enabled camera tagged "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float f) { fieldOfView_ = f; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float n) { near_ = n; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float f) { far_ = f; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    // Normalised viewport rectangle on the screen.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Rect pixelRect() const;

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // Enabled components of this object that are image effects, in component order.
    void GetImageEffects(std::vector<ImageEffect*>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Rect rect_{0, 0, 1, 1};
};

}  // namespace Tolq::Engine
