// What the physics sources share behind PhysicsWorld: the Bullet world and one entry per
// collider, body or controller. Included only by this folder's .cpp files.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

// Collision groups: they only decide which pairs the simulation looks at. Queries (rays,
// sweeps, trigger tests) filter by the components' live flags and layers instead.
enum PhysicsGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 16,
    kGroupCharacter = 32,
    kGroupRayTarget = 64,  // pairs with nothing: only ray casts look at it
};

enum class EntryKind {
    Solid,       // a collider without a body of its own: static, or carried by a parent's body
    Trigger,     // a trigger volume
    RayTarget,   // a ray-only collider: its own object, seen by ray casts alone
    Part,        // a collider inside its object's Rigidbody: no Bullet object of its own
    Body,        // a Rigidbody and the colliders on its object
    Controller,  // a character controller's capsule
};

// The shape parameters an entry was built from; a change rebuilds the shape.
struct ShapeKey {
    std::vector<float> values;
    bool operator==(const ShapeKey& o) const { return values == o.values; }
};

// What a character controller ran into on a move, as its hit handlers hear of it.
struct ControllerHitRecord {
    Collider* collider = nullptr;
    Vector3 point, normal, direction;
    float length = 0;
};

// A controller's last move from where its own moves left it, and what stood around it then: the
// same request among the same surroundings gives the same move, so a controller at rest (a
// parked bicycle, a player standing still) does not sweep the world again every frame.
struct ControllerRest {
    bool valid = false;
    // The request.
    Vector3 start, motion;
    bool wasGrounded = false;
    float slopeLimit = 0, stepOffset = 0, minMoveDistance = 0;
    unsigned shapeVersion = 0;
    // Everything whose bounds met the box the move could reach, by creation order: whether the
    // move would look at it, and if so where it stood and with which shape.
    struct Seen {
        int id = 0;
        bool counts = false;
        btTransform pose;
        const btCollisionShape* shape = nullptr;
        unsigned shapeVersion = 0;
        bool operator==(const Seen& o) const;
    };
    btVector3 lo, hi;
    std::vector<Seen> seen, scratch;
    // The answer.
    Vector3 end;
    bool grounded = false;
    std::vector<ControllerHitRecord> hits;
};

struct PhysicsEntry {
    int id = 0;  // creation order, for repeatable trigger reports
    EntryKind kind = EntryKind::Solid;
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Collider*> parts;  // a Body's colliders, in compound order

    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a Body
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btTriangleMesh> triangles;
    ShapeKey key;
    unsigned shapeVersion = 0;  // counts the shapes this entry was given
    bool inWorld = false;
    bool kinematic = false;
    int group = 0, mask = 0;

    // What the object's transform was when last synced or written back.
    Vector3 lastPos;
    Quaternion lastRot;
    Vector3 lastVelocity;
    Vector3 lastAngular;
    bool gravityOn = false;
    // A controller: where its last move left its object.
    Vector3 movedTo;
    bool moved = false;
    std::unique_ptr<ControllerRest> rest;
    // What the object's components were when last looked at (they are only ever added): a
    // collider's role, a body's candidate colliders. Looked at again when the count changes.
    size_t seenComponents = size_t(-1);
    bool isController = false;
    bool onBody = false;
    // A collider found to be part of its object's body: it stays one (components are only ever
    // added) until it turns into a trigger, which the body's own sync notices, so the fixed step
    // passes it over meanwhile instead of looking at every bone of every student.
    bool settledPart = false;
    std::vector<Collider*> candidates;
    // A kinematic bone out of the world because every collider on it is off (see SyncBodyEntry).
    bool parked = false;

    GameObject& owner() const;
    // The collider a query hit on this entry, from the compound child index when there is one.
    Collider* ColliderAt(int childIndex) const;
    // Alive and taking part: its collider (or, for a body, any part) is live.
    bool Live() const;
    // Met by sweeps, controllers and trigger volumes: neither a trigger nor ray-only.
    bool Tangible() const { return kind != EntryKind::Trigger && kind != EntryKind::RayTarget; }
};

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline PhysicsEntry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::vector<Joint*> joints;
    struct JointData {
        Joint* joint;
        std::unique_ptr<btTypedConstraint> constraint;
        PhysicsEntry* a;
        PhysicsEntry* b;
        bool inWorld = false;
    };
    std::vector<JointData> constraints;
    std::unordered_map<const Joint*, size_t> constraintOf;  // a joint's entry in `constraints`
    std::vector<Collider*> scratchParts;                    // reused by each body's sync
    // The entries each phase of the fixed step looks at, in creation order: bodies, colliders
    // still to be looked at (neither triggers nor settled parts), trigger volumes. Rebuilt when
    // an entry joins or changes its role, so the step does not walk every settled bone.
    std::vector<PhysicsEntry*> bodies, loose, triggers;
    // The bodies not parked after the last full walk, in creation order. A parked bone can only
    // come back through a switch or a component added (StillParked reads nothing else), so while
    // no switch has changed since that walk the step looks at these alone.
    std::vector<PhysicsEntry*> awake;
    uint64_t switchesSeen = 0;
    bool awakeStale = true;
    std::vector<PhysicsEntry*> scratchVolumes;  // the volumes one step reports on
    size_t listed = 0;
    bool relist = true;
    ShapeKey scratchKey, scratchPartKey;
    int nextId = 0;
    bool newcomers = false;
    // Something joined or left the world since the joints were last looked at.
    bool membershipChanged = true;

    PhysicsEntry& NewEntry();
    // Brings one entry up to date with its component and object (shape, role, membership,
    // transform, body switches).
    void Sync(PhysicsEntry& e, Vector3 gravity);
    void SyncJoints();
    void Relist();
    // A parked bone that stays parked: still kinematic, no collider on it switched on or made a
    // volume, nothing added to its object. Reads only the switches, so an idle ragdoll is cheap.
    static bool StillParked(const PhysicsEntry& e);
    void Remove(PhysicsEntry& e);
    void Insert(PhysicsEntry& e);
};

// The Bullet shape of one collider in its own frame (the object's scale applied), or null for
// a degenerate one. `convexOnly` gives mesh colliders their hull, for simulated bodies.
std::unique_ptr<btCollisionShape> MakeColliderShape(const Collider& c, Vector3 scale, bool convexOnly,
                                                    std::unique_ptr<btTriangleMesh>& meshOut);
// The key of a collider at a scale, written over `out` (kept, so that its storage is reused).
void KeyOf(const Collider& c, Vector3 scale, ShapeKey& out);
// Where a collider sits in the world: the object's pose moved by its centre.
btTransform ColliderPose(const Collider& c);

}  // namespace kokoro
