// The physics components: colliders, rigid bodies, ragdoll joints and the character controller.
// They hold the data the scene sets; the scene's PhysicsWorld does the work behind them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kokoro {

template <class T>
class Schema;
class Rigidbody;
class CharacterController;
struct PhysicsEntry;

// A solid or trigger volume on an object. Its layer is the object's; it follows the object's
// transform (with the object's scale) whether it is static, moved by game code, or simulated.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // in the object's local space

    // The body it moves with: a Rigidbody on its own object, else on the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // Part of the unmoving world: no Rigidbody on it or a parent, not a trigger, not a
    // character controller. The navigation builder reads these.
    bool isStatic() const;
    // Takes part in physics right now: enabled, its object alive and active in hierarchy.
    bool isLive() const;
    // The collider's surface as world-space triangles, appended (indices offset to `verts`);
    // wound so that Cross(b - a, c - a) points outward.
    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const;

    void OnAttached() override;

    PhysicsEntry* entry_ = nullptr;  // owned by the scene's PhysicsWorld

protected:
    // The surface in the collider's own frame (object space before the object's scale).
    virtual void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    static void Describe(Schema<BoxCollider>& s);

protected:
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Describe(Schema<SphereCollider>& s);

protected:
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, hemispheres included
    int direction = 1;  // the long axis: 0 = X, 1 = Y, 2 = Z
    static void Describe(Schema<CapsuleCollider>& s);

protected:
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

// A collider shaped like one of the primitive meshes ("box", "plane", "cylinder", ...). On a
// simulated body it collides as the mesh's convex hull.
class MeshCollider : public Collider {
public:
    std::string mesh = "box";
    static void Describe(Schema<MeshCollider>& s);

protected:
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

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
    bool isKinematic = false;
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

// Binds this object's Rigidbody to `connectedBody` (the parent bone's) at `anchor` (in this
// object's local space). Made when the physics step first sees both bodies: the pose at that
// moment is the joint's rest pose.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::right();  // in this object's local space
    void OnAttached() override;
    bool broken_ = false;
    void* constraint_ = nullptr;  // owned by the scene's PhysicsWorld
};

// A cone-twist joint, for shoulders and hips: twist about `axis` within [lowTwistLimit,
// highTwistLimit], swing within swing1Limit (about swingAxis) and swing2Limit (the third axis).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
    static void Describe(Schema<CharacterJoint>& s);
};

// A hinge, for knees and elbows: rotation about `axis` only, within [minAngle, maxAngle].
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minAngle = -90;
    float maxAngle = 0;
    static void Describe(Schema<HingeJoint>& s);
};

// What a character controller ran into during Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;
};

// An upright capsule moved only by Move: immediate collide-and-slide by capsule sweeps. Each
// Move starts from the object's current transform, so placing the object (a warp) places the
// controller. It is a collider for triggers and ray casts; rigid bodies bump off it.
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees
    float minMoveDistance = 0;

    // Moves by `motion` at once, sliding along what it meets, climbing steps up to stepOffset
    // and no slope steeper than slopeLimit; OnControllerColliderHit fires on this object's
    // components for each hit. A disabled controller (or one on an inactive object) stays.
    void Move(Vector3 motion);
    // Move by speed × deltaTime plus the engine's gravity for a frame (the walking form).
    bool SimpleMove(Vector3 speed);

    // True when the last Move touched ground below.
    bool isGrounded = false;
    // The actual displacement of the last Move over the frame time.
    Vector3 velocity;

    static void Describe(Schema<CharacterController>& s);

protected:
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
