/*
 * Derives world values by walking up the parent chain on each call; nothing is cached, so the cost
 * grows with depth. The world setters convert into the parent's space and go through the local
 * setters, which end in Changed(). The hierarchy itself is kept by GameObject, so parent, child
 * and path calls pass through it.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"

namespace Tolq::Engine {

void Transform::Changed() {
    ++version_;
    SceneRevision::Bump();
}

Matrix4 Transform::LocalMatrix() const {
    // Scale acts on a point first, then rotation, then translation: with position (10,0,0), no
    // rotation and scale 2, the point (1,0,0) becomes (12,0,0).
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 m = LocalMatrix();
    // Ancestors multiply from the left, so the nearest parent applies first and the root last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& worldPos) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPos) : worldPos);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& worldRot) {
    Transform* p = parent();
    // World is parent times local, so the parent's inverse has to go on the left.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * worldRot : worldRot);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A per-axis product that leaves rotation out, so it cannot show the skew a rotated child gets
    // under an unevenly scaled parent.
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent() ? go->parent()->transform() : nullptr;
}

std::size_t Transform::childCount() const {
    return gameObject() ? gameObject()->childCount() : 0;
}

Transform* Transform::GetChild(std::size_t i) const {
    return gameObject()->child(i)->transform();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject()->Find(path);
    return g ? g->transform() : nullptr;
}

TOLQ_COMPONENT(Transform, "Transform") {
    // These names carry the local values, not the world ones that position() and rotation()
    // return.
    t.Property<const Vector3&>("position", &Transform::localPosition, &Transform::SetLocalPosition);
    t.Property<const Quaternion&>("rotation", &Transform::localRotation,
                                  &Transform::SetLocalRotation);
    t.Property<const Vector3&>("scale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace Tolq::Engine
