// The walking capsule of a character, moved only by Move, and what it reports when it runs
// into something.
#pragma once

#include "platform/physics/Collider.h"

namespace kokoro {

template <class T>
class Schema;
class Rigidbody;
class CharacterController;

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
    void AppendShapeValues(std::vector<float>& out) const override { out.insert(out.end(), {5, radius, height}); }
    void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const override;
};

}  // namespace kokoro
