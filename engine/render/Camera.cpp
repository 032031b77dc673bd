/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and
 * converts points between world, viewport and screen space. Nothing is cached: each call reads the
 * transform and the current screen size again, so results follow a resize at once. Screen
 * conversions go through the viewport ones, which in turn rest on the two matrices or the same
 * half extents. Enabling and disabling a camera also keeps a shared list, in which the main camera
 * is looked up by tag.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EnumCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageEffect.h"

namespace Tolq::Engine {

namespace {
// Built on first use, so it does not depend on the order of static initialisation. The pointers
// are not owned; OnDisable takes them out.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> v;
    return v;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera") && !c->IsDestroying()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& v = Enabled();
    // Keeps the order of the remaining cameras, which decides the one main() finds first.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int Camera::pixelWidth() const {
    // At least one pixel, so an empty rect or screen cannot make aspect() divide by zero.
    return std::max(1, static_cast<int>(std::lround(Platform::Screen().width * rect_.width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(Platform::Screen().height * rect_.height)));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Rect Camera::pixelRect() const {
    const auto s = Platform::Screen();
    return {rect_.x * s.width, rect_.y * s.height, static_cast<float>(pixelWidth()),
            static_cast<float>(pixelHeight())};
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Camera space looks down -z, as in GL; the camera's own scale does not zoom.
    const Transform* t = transform();
    Matrix4 m = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // The flip turns a point 5 units ahead (z = 5) into z = -5, the side the projections look at.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // The size is half the height: size 5 at aspect 1.6 shows 16 by 10 units.
        const float h = orthographicSize_, w = h * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(fieldOfView_ * kDeg2Rad, aspect(), near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 cam = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * cam;
    // Keeps the divisor from zero for points in the camera's plane. The returned z is the
    // camera-space distance, negative behind the camera, not a depth value.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    Vector3 cam;
    if (orthographic_) {
        cam = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, -z};
    } else {
        const float t = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
        // Half the visible height at distance z is z * t: at 60 degrees and z = 10 it is about
        // 5.77. With z = 0 every point lands on the camera itself.
        cam = {nx * z * t * aspect(), ny * z * t, -z};
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(cam, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect px = pixelRect();
    return ViewportToWorldPoint(
        {(screen.x - px.x) / px.width, (screen.y - px.y) / px.height, screen.z});
}

void Camera::GetImageEffects(std::vector<ImageEffect*>& out) const {
    // Appends without clearing, so what out already holds stays in front.
    for (auto& c : gameObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get());
            e && c->isActiveAndEnabled() && !c->IsDestroying())
            out.push_back(e);
}

TOLQ_NAMED_ENUM(CameraClearFlags, TOLQ_ENUM_NAME(CameraClearFlags, SolidColor),
                TOLQ_ENUM_NAME(CameraClearFlags, Depth), TOLQ_ENUM_NAME(CameraClearFlags, Nothing));

TOLQ_COMPONENT(Camera, "Camera") {
    t.Property<bool>("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
    t.Property<float>("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize);
    t.Property<float>("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView);
    t.Property<float>("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane);
    t.Property<float>("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
    t.Property<float>("depth", &Camera::depth, &Camera::SetDepth);
    t.Property<const Color&>("backgroundColor", &Camera::backgroundColor,
                             &Camera::SetBackgroundColor);
    t.Property<CameraClearFlags>("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags);
    t.Property<const Rect&>("rect", &Camera::rect, &Camera::SetRect);
}

}  // namespace Tolq::Engine
