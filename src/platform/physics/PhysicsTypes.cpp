// The physics components' fields and operations, as scene files name them.
#include "platform/physics/PhysicsTypes.h"

#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kokoro {

namespace {

// Tells the registry which fields and operations the physics components have and under which names
// they are reached. RegisterPhysicsTypes enters each component type by name, and each type's
// Describe fills in the schema made for it. The colliders and joints first pass through a shared
// helper that adds the fields of their base class, then add their own. The strings are the names
// that scene files use, so they have to stay as they are even if a C++ member is renamed.
template <class T>
void DescribeCollider(Schema<T>& s) {
    // A pointer to an inherited member has the base class's type, here Switch Collider::*. The
    // casts turn it into a member of T, to match a schema made for T.
    s.Field("isTrigger", static_cast<Switch T::*>(&T::isTrigger))
        .Field("rayOnly", static_cast<Switch T::*>(&T::rayOnly))
        .Field("center", static_cast<Vector3 T::*>(&T::center));
}

template <class T>
void DescribeJoint(Schema<T>& s) {
    // The joint's broken_ and constraint_ are working state and are left out of the schema.
    s.Field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&T::connectedBody))
        .Field("anchor", static_cast<Vector3 T::*>(&T::anchor))
        .Field("axis", static_cast<Vector3 T::*>(&T::axis));
}

}  // namespace

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    DescribeCollider(s);
    s.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    DescribeCollider(s);
    s.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    DescribeCollider(s);
    // Height is measured end to end, caps included. The direction numbers are also indices into
    // the scale vector when the shape is built, so X, Y and Z must stay 0, 1 and 2.
    s.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Enum("direction", &CapsuleCollider::direction, {{"X", 0}, {"Y", 1}, {"Z", 2}});
}

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    DescribeCollider(s);
    s.Field("mesh", &MeshCollider::mesh);
}

void CharacterController::Describe(Schema<CharacterController>& s) {
    // Does not go through DescribeCollider: of the shared collider fields a controller exposes
    // only its centre. Its role is decided before isTrigger and rayOnly are looked at, so those
    // would change nothing about its kind.
    s.Field("center", static_cast<Vector3 CharacterController::*>(&CharacterController::center))
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Field("isGrounded", &CharacterController::isGrounded)
        .Field("velocity", &CharacterController::velocity);
}

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    // Velocities written through these fields reach Bullet at the next fixed step, which compares
    // them with the values it last wrote back.
    s.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Enum("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
              {{"Discrete", CollisionDetectionMode::Discrete},
               {"Continuous", CollisionDetectionMode::Continuous},
               {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
               {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}})
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Op("WakeUp", &Rigidbody::WakeUp);
}

void CharacterJoint::Describe(Schema<CharacterJoint>& s) {
    DescribeJoint(s);
    s.Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

void HingeJoint::Describe(Schema<HingeJoint>& s) {
    DescribeJoint(s);
    s.Field("useLimits", &HingeJoint::useLimits)
        .Field("minAngle", &HingeJoint::minAngle)
        .Field("maxAngle", &HingeJoint::maxAngle);
}

void RegisterPhysicsTypes() {
    // A new component type needs a line here as well as its Describe.
    auto& r = Registry::Instance();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<CharacterController>("CharacterController");
    r.Register<CharacterJoint>("CharacterJoint");
    r.Register<HingeJoint>("HingeJoint");
}

}  // namespace kokoro
