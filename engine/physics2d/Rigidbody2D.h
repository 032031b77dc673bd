#pragma once
// A 2D body: marks the colliders on its object and below it as moving together. The game needs
// bodies for moving triggers only, so there are no forces: a body moves where its transform is
// put, or by its velocity at each physics step. Dynamic bodies behave as kinematic ones.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Tolq::Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t) { bodyType_ = t; }
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) {
        bodyType_ = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }
    // A body that is not simulated is ignored: its colliders count as static.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s) { simulated_ = s; }
    // Units per second and degrees per second, applied at each physics step (game time).
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    float angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float w) { angularVelocity_ = w; }

    Vector2 position() const;
    // Moves the body's object to a world position (x, y; z is kept).
    void MovePosition(Vector2 p);

    // True for a simulated body that is not static: its colliders form trigger pairs.
    bool IsMoving() const {
        return isActiveAndEnabled() && simulated_ && bodyType_ != RigidbodyType2D::Static;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    RigidbodyType2D bodyType_ = RigidbodyType2D::Kinematic;
    bool simulated_ = true;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0;
};

}  // namespace Tolq::Engine
