// A simulated (or kinematic) body: mass, gravity, velocities and the pushes game code gives it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;
struct PhysicsEntry;

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// A simulated (or kinematic) body made of the non-trigger colliders on its own object. Every
// switch (isKinematic, useGravity, the colliders' enabled flags) takes effect at the next
// physics step, before anything moves; ray casts see collider switches at once.
class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved by its transform (an animator driving a bone, game code) instead of simulated.
    Switch isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // World velocities, read back after each step; a value written here is given to the body
    // at the next step.
    Vector3 velocity;
    Vector3 angularVelocity;  // radians per second

    // A push applied as an instant change of momentum at the next step.
    void AddImpulse(Vector3 impulse);
    // A force applied over the next step.
    void AddForce(Vector3 force);
    bool IsSleeping() const;
    void WakeUp();

    void OnAttached() override;
    static void Describe(Schema<Rigidbody>& s);

    PhysicsEntry* entry_ = nullptr;  // owned by the scene's PhysicsWorld
    Vector3 pendingImpulse_, pendingForce_;
    bool wakeRequested_ = false;
};

}  // namespace kokoro
