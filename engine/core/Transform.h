/*
 * Stores only the local values; the world getters compute theirs from the parent chain when asked.
 * Each local setter stores its value and then calls Changed(), so code that writes the fields
 * directly must call it too, or the version and the scene revision fall behind.
 */
#pragma once
// Position, rotation and scale of an object relative to its parent.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

class Transform : public Component {
public:
    Transform() = default;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Changed();
    }
    // Converted from the quaternion, so angles that were set can read back as a different but
    // equivalent set.
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(EulerDegrees(deg)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& worldPos);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRot);
    Vector3 lossyScale() const;

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;

    Transform* parent() const;
    std::size_t childCount() const;
    Transform* GetChild(std::size_t i) const;
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* Find(std::string_view path) const;

    // Bumped on any change of this transform; world values follow the parent chain on demand.
    std::uint32_t version() const { return version_; }

protected:
    // Runs after the new value is stored. An override has to call this one to keep version_ and
    // the scene revision moving.
    virtual void Changed();

private:
    Vector3 localPosition_{0, 0, 0};
    // The identity rotation, with w first.
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
};

}  // namespace Tolq::Engine
