// The scene's Bullet world: keeping bodies and colliders in step with their objects, the fixed
// step, joints, trigger reports and ray casts.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsInternal.h"

namespace kokoro {

namespace {

// Mirrors the scene's physics components in a Bullet world. Attached components get an entry at
// once, but its Bullet object is made later, by the next fixed step or ray cast. FixedStep syncs
// bodies, then loose colliders, then joints, runs the simulation, writes poses and velocities back
// to the objects and last reports trigger overlaps. An entry's last values record what was last
// synced or written back, so a difference means game code changed something and Bullet must
// follow. Relist sorts the entries into the lists these phases walk, and must run again after a
// role changes.
constexpr float kMaxRayLength = 10000;

// The limit is on the squared distance: 1e-12 stands for a gap of 1e-6 units.
bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-12f; }
// q and -q are the same rotation, hence the absolute value of the dot product.
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.f - 1e-7f; }

// Counts ancestors, so a root has depth 0 and its child 1; the write-back sorts by this.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// ---- entries ---------------------------------------------------------------------------------

GameObject& PhysicsEntry::owner() const { return body ? body->gameObject() : collider->gameObject(); }

// For a body, childIndex is the place in the compound shape, which matches the place in `parts`
// because SyncBodyEntry adds one child per part in the same order. An index outside that range
// falls back to the first part, and a body without parts gives null. The other kinds have a single
// collider and ignore the index.
Collider* PhysicsEntry::ColliderAt(int childIndex) const {
    if (kind != EntryKind::Body) return collider;
    if (parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < int(parts.size())) return parts[size_t(childIndex)];
    return parts.front();
}

// The parts are those of the last sync but their switches are read now, so a collider turned off
// since then stops counting at once. A body without a live solid part is not live, even though it
// may still be simulated.
bool PhysicsEntry::Live() const {
    if (kind != EntryKind::Body) return collider->isLive();
    const GameObject& go = body->gameObject();
    if (!go.activeInHierarchy() || go.destroyed()) return false;
    for (Collider* c : parts)
        if (c->isLive() && !c->isTrigger && !c->rayOnly) return true;
    return false;
}

// Entries are held by pointer, so the addresses kept in components, lists and Bullet's user
// pointers stay valid while the vector grows.
PhysicsEntry& PhysicsWorld::Impl::NewEntry() {
    entries.push_back(std::make_unique<PhysicsEntry>());
    entries.back()->id = nextId++;
    return *entries.back();
}

// Takes the object out of the world but keeps it with its shape, so that Insert can put it back
// without a rebuild. Rigid bodies need their own call because Bullet also lists them separately
// for the simulation.
void PhysicsWorld::Impl::Remove(PhysicsEntry& e) {
    if (!e.inWorld) return;
    if (auto* rb = btRigidBody::upcast(e.object.get())) world.removeRigidBody(rb);
    else world.removeCollisionObject(e.object.get());
    e.inWorld = false;
    membershipChanged = true;
}

// Does nothing for an entry already in the world or without a Bullet object. Bullet takes group
// and mask at this moment, which is why a rebuild removes the entry first and inserts it
// afterwards.
void PhysicsWorld::Impl::Insert(PhysicsEntry& e) {
    if (e.inWorld || !e.object) return;
    if (auto* rb = btRigidBody::upcast(e.object.get())) world.addRigidBody(rb, e.group, e.mask);
    else world.addCollisionObject(e.object.get(), e.group, e.mask);
    e.inWorld = true;
    membershipChanged = true;
}

// One collider with its own Bullet object: a static or carried solid, a trigger, a controller.
static void SyncColliderEntry(PhysicsWorld::Impl& w, PhysicsEntry& e) {
    Collider& c = *e.collider;
    // The count starts at size_t(-1), so the first sync looks the components up; later ones repeat
    // the casts and searches only after a component was added.
    if (e.seenComponents != c.gameObject().components().size()) {
        e.seenComponents = c.gameObject().components().size();
        e.isController = dynamic_cast<CharacterController*>(&c) != nullptr;
        e.onBody = c.GetComponent<Rigidbody>() != nullptr;
    }
    // The order decides between overlapping cases. A controller stays one whatever its switches
    // say, and a trigger or ray-only collider on a Rigidbody's object gets a Bullet object of its
    // own instead of joining the body's compound.
    EntryKind kind = e.isController ? EntryKind::Controller
                     : c.isTrigger  ? EntryKind::Trigger
                     : c.rayOnly    ? EntryKind::RayTarget
                     : e.onBody     ? EntryKind::Part
                                    : EntryKind::Solid;
    // The list of loose colliders leaves out settled parts, so a change either way means that the
    // lists must be made again.
    if (e.settledPart != (kind == EntryKind::Part)) w.relist = true;
    e.settledPart = kind == EntryKind::Part;
    bool live = kind != EntryKind::Part && c.isLive();
    if (kind != e.kind) {
        w.Remove(e);
        w.relist = true;
        e.kind = kind;
        e.key = {};  // rebuild with the new role's flags
    }
    // Shape and key are kept while the collider is off, so switching it back on unchanged costs
    // only an insert.
    if (!live) {
        w.Remove(e);
        return;
    }
    const Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    ShapeKey& key = w.scratchKey;
    KeyOf(c, scale, key);
    if (!(key == e.key) || !e.object) {
        w.Remove(e);
        // Copied rather than moved, so the scratch key keeps its storage for the next entry.
        e.key = key;
        e.triangles.reset();
        auto shape = MakeColliderShape(c, scale, false, e.triangles);
        if (!e.object) e.object = std::make_unique<btCollisionObject>();
        // The object gets the new shape before the old one is freed by the assignment to e.shape.
        e.object->setCollisionShape(shape.get());
        e.shape = std::move(shape);
        ++e.shapeVersion;
        e.object->setUserPointer(&e);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        e.group = kGroupStatic;
        // Bullet pairs two objects only if each one's group is in the other's mask, so a static
        // collider meets simulated bodies and nothing else. The zero masks below keep triggers and
        // ray targets out of the simulation; the queries still find them because they do their own
        // filtering.
        e.mask = kGroupDynamic;
        if (kind == EntryKind::Trigger) {
            flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.group = kGroupTrigger;
            e.mask = 0;
        } else if (kind == EntryKind::RayTarget) {
            flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.group = kGroupRayTarget;
            e.mask = 0;
        } else if (kind == EntryKind::Controller) {
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            e.group = kGroupCharacter;
            e.mask = kGroupDynamic;
        } else if (c.attachedRigidbody()) {
            // A collider carried by a parent's body moves with its object, so it is kinematic and
            // not static.
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            e.group = kGroupKinematic;
        }
        e.object->setCollisionFlags(flags);
        e.object->setActivationState(DISABLE_DEACTIVATION);
        e.object->setWorldTransform(ColliderPose(c));
        e.lastPos = t.position();
        e.lastRot = t.rotation();
    }
    if (!e.shape) return;  // a mesh collider naming no known mesh takes no part
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    // A changed centre or scale is caught by the key; this catches the object being moved or
    // turned.
    if (!Near(p, e.lastPos) || !Near(q, e.lastRot)) {
        e.object->setWorldTransform(ColliderPose(c));
        e.lastPos = p;
        e.lastRot = q;
        // Queries search by the bounds held in the broadphase, so a moved object would be missed
        // or found in its old place without this. An object outside the world gets its bounds when
        // it is inserted.
        if (e.inWorld) w.world.updateSingleAabb(e.object.get());
    }
    w.Insert(e);
}

// Collects the live solid colliders on the body's object, rebuilds the Bullet body if those, their
// shapes, the mass or the kinematic switch changed, and then passes on what game code altered
// since the last step. An inactive object's body leaves the world but keeps its Bullet object.
static void SyncBodyEntry(PhysicsWorld::Impl& w, PhysicsEntry& e, Vector3 gravity) {
    Rigidbody& rb = *e.body;
    GameObject& go = rb.gameObject();
    Transform& t = go.transform();
    e.parked = false;
    if (!go.activeInHierarchy() || go.destroyed()) {
        w.Remove(e);
        return;
    }
    // The body is made of the live solid colliders on its own object.
    if (e.seenComponents != go.components().size()) {
        // Candidates are all colliders on the object but controllers, whatever their switches,
        // which are read afresh on each sync below.
        e.seenComponents = go.components().size();
        e.candidates.clear();
        for (Collider* c : go.GetComponents<Collider>())
            if (!dynamic_cast<CharacterController*>(c)) e.candidates.push_back(c);
    }
    std::vector<Collider*>& parts = w.scratchParts;
    parts.clear();
    for (Collider* c : e.candidates) {
        if (!c->isTrigger && !c->rayOnly) {
            if (c->isLive()) parts.push_back(c);
        } else if (c->entry_ && c->entry_->settledPart) {
            c->entry_->settledPart = false;  // it becomes an object of its own: look at it again
            w.relist = true;
        }
    }
    // An animated bone whose colliders are all off (a student's ragdoll while she walks) touches
    // nothing: it leaves the world until a collider comes on, and costs nothing meanwhile. It was
    // built once, so its joints keep the frames they were made with.
    if (rb.isKinematic && parts.empty() && e.object && e.kinematic && e.parts.empty()) {
        w.Remove(e);
        e.parked = true;
        return;
    }
    Vector3 scale = t.lossyScale();
    // The body's key is its parts' keys one after the other, with -1 after each, and the mass at
    // the end. Having the mass in it sends a change of mass through the rebuild, where the inertia
    // is worked out.
    ShapeKey& key = w.scratchKey;
    key.values.clear();
    for (Collider* c : parts) {
        ShapeKey& k = w.scratchPartKey;
        KeyOf(*c, scale, k);
        key.values.insert(key.values.end(), k.values.begin(), k.values.end());
        key.values.push_back(-1);
    }
    key.values.push_back(rb.mass);
    bool kinematic = rb.isKinematic;
    bool released = e.object && e.kinematic && !kinematic;
    bool rebuilt = false;
    // The parts are compared as well as the key: of two equal boxes, switching one off and the
    // other on leaves the key the same, but hits would still be reported on the old collider.
    if (!e.object || !(key == e.key) || parts != e.parts || kinematic != e.kinematic) {
        w.Remove(e);
        e.key = key;
        e.parts = parts;
        e.kinematic = kinematic;
        e.childShapes.clear();
        auto compound = std::make_unique<btCompoundShape>(false, int(parts.size()));
        for (Collider* c : parts) {
            std::unique_ptr<btTriangleMesh> unused;
            auto child = MakeColliderShape(*c, scale, true, unused);
            // A collider without a shape still takes its place as an empty child; leaving it out
            // would shift the indices after it and ColliderAt would name the wrong collider.
            if (!child) child = std::make_unique<btEmptyShape>();
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c->center, scale))),
                                    child.get());
            e.childShapes.push_back(std::move(child));
        }
        // Bullet takes zero mass to mean immovable, so a simulated body gets at least a tiny one.
        float mass = kinematic ? 0.f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Without parts the inertia stays zero, which Bullet treats as not turnable by torques.
        if (mass > 0 && !parts.empty()) compound->calculateLocalInertia(mass, inertia);
        if (!e.object) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            e.object = std::make_unique<btRigidBody>(info);
        } else {
            auto* body = btRigidBody::upcast(e.object.get());
            body->setCollisionShape(compound.get());
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
        }
        e.shape = std::move(compound);
        ++e.shapeVersion;
        auto* body = btRigidBody::upcast(e.object.get());
        body->setUserPointer(&e);
        // Otherwise inserting the body would overwrite its gravity with the world's, and
        // useGravity could not be set per body.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (kinematic) {
            // Bullet marks a body of zero mass as static; that mark is cleared so that it counts
            // as moving and can push simulated bodies.
            body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                    ~btCollisionObject::CF_STATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            e.group = kGroupKinematic;
            e.mask = kGroupDynamic;
        } else {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
            e.group = kGroupDynamic;
            // A body without parts has nothing to collide with but is still simulated, so it falls
            // and can be jointed.
            e.mask = parts.empty() ? 0 : (kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupCharacter);
        }
        if (released) {
            // A bone the animator lets go starts from rest: the speed Bullet read from its last
            // kinematic moves (a warp, a snap between clips) would fling it.
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            rb.velocity = e.lastVelocity = {};
            rb.angularVelocity = e.lastAngular = {};
        }
        body->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
        // The interpolation pose is set along with the real one, so that the jump to this place is
        // not read as motion.
        body->setInterpolationWorldTransform(body->getWorldTransform());
        e.lastPos = t.position();
        e.lastRot = t.rotation();
        rebuilt = true;
    }
    auto* body = btRigidBody::upcast(e.object.get());
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (kinematic) {
        // Follows its object (an animator, game code); Bullet works out its velocity.
        body->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
        e.lastPos = p;
        e.lastRot = q;
    } else {
        // A rebuild has already placed the body. Otherwise a pose that differs from the last one
        // written back can only have been set from outside the simulation.
        if (!rebuilt && (!Near(p, e.lastPos) || !Near(q, e.lastRot))) {
            // Game code placed a simulated body: it goes there.
            body->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->activate(true);
            e.lastPos = p;
            e.lastRot = q;
        }
        // Unchanged velocities are not sent, so Bullet's own result carries on; a sleeping body is
        // woken, or it would not move at its new speed.
        if (!Near(rb.velocity, e.lastVelocity)) {
            body->setLinearVelocity(ToBt(rb.velocity));
            body->activate(true);
        }
        if (!Near(rb.angularVelocity, e.lastAngular)) {
            body->setAngularVelocity(ToBt(rb.angularVelocity));
            body->activate(true);
        }
        if (rb.useGravity != e.gravityOn || rebuilt) {
            // Only switching gravity on wakes the body. A sleeping body that loses its gravity has
            // no reason to move.
            if (rb.useGravity && !rebuilt) body->activate(true);
            e.gravityOn = rb.useGravity;
        }
        // Set on each sync, so a new value from SetGravity reaches the body at its next one.
        body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        // Bullet's damping lies between 0 and 1: a drag of 5 gives 0.1, and 50 or more gives 1.
        body->setDamping(Mathf::Clamp01(rb.drag * 0.02f), Mathf::Clamp01(rb.angularDrag * 0.02f));
        // The three continuous modes are treated alike. Bounds of 0.2 × 0.2 × 1 give a threshold
        // of 0.1 and a sphere of radius 0.08: a step longer than the threshold is swept with that
        // sphere, so the body does not pass through thin walls.
        if (rb.collisionDetectionMode != CollisionDetectionMode::Discrete && !parts.empty()) {
            btVector3 lo, hi;
            e.shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = hi - lo;
            float minExt = std::min({ext.x(), ext.y(), ext.z()});
            body->setCcdMotionThreshold(minExt * 0.5f);
            body->setCcdSweptSphereRadius(minExt * 0.4f);
        } else {
            body->setCcdMotionThreshold(0);
        }
        // Applied after the velocity above, so an impulse adds to a speed set in the same frame
        // instead of being overwritten by it.
        if (rb.pendingImpulse_.sqrMagnitude() > 0) body->applyCentralImpulse(ToBt(rb.pendingImpulse_));
        if (rb.pendingForce_.sqrMagnitude() > 0) body->applyCentralForce(ToBt(rb.pendingForce_));
        if (rb.pendingImpulse_.sqrMagnitude() > 0 || rb.pendingForce_.sqrMagnitude() > 0 || rb.wakeRequested_)
            body->activate(true);
        // Cleared once handed over, so that a push counts for one step only.
        rb.pendingImpulse_ = rb.pendingForce_ = {};
        rb.wakeRequested_ = false;
    }
    if (e.inWorld) w.world.updateSingleAabb(body);
    w.Insert(e);
}

void PhysicsWorld::Impl::Sync(PhysicsEntry& e, Vector3 gravity) {
    if (e.body) SyncBodyEntry(*this, e, gravity);
    else SyncColliderEntry(*this, e);
}

// True lets the full walk skip the bone. False merely leads to a full sync, which may well park it
// again.
bool PhysicsWorld::Impl::StillParked(const PhysicsEntry& e) {
    if (!e.parked || !e.body->isKinematic) return false;
    if (e.seenComponents != e.body->gameObject().components().size()) return false;
    for (const Collider* c : e.candidates)
        if (c->enabled || c->isTrigger || c->rayOnly) return false;
    return true;
}

void PhysicsWorld::Impl::Relist() {
    // A new entry shows in the count; a changed role has to set the flag.
    if (!relist && listed == entries.size()) return;
    relist = false;
    listed = entries.size();
    // The awake list may lack a body that has just joined, so the next step must walk them all.
    awakeStale = true;
    bodies.clear();
    loose.clear();
    triggers.clear();
    for (auto& p : entries) {
        PhysicsEntry& e = *p;
        // Entries are visited in creation order and the lists inherit it. A new collider is
        // neither a trigger nor settled, so it lands in `loose` until its first sync finds its
        // role.
        if (e.body) bodies.push_back(&e);
        else if (e.kind == EntryKind::Trigger) triggers.push_back(&e);
        else if (!e.settledPart) loose.push_back(&e);
    }
}

// Makes constraints for joints whose two bodies are ready, then puts constraints into the world or
// takes them out to match those bodies. It runs after the bodies are synced and before the
// simulation, which must not solve a constraint whose body has left.
void PhysicsWorld::Impl::SyncJoints() {
    // Joints become constraints once both bodies exist; until every joint has, look for those.
    for (size_t k = 0; constraints.size() < joints.size() && k < joints.size(); ++k) {
        Joint* j = joints[k];
        if (constraintOf.count(j)) continue;
        auto* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody.get();
        // Not ready yet: the joint is passed over and tried again on the next call.
        if (!own || !other || !own->entry_ || !other->entry_) continue;
        PhysicsEntry& a = *own->entry_;
        PhysicsEntry& b = *other->entry_;
        if (!a.object || !b.object) continue;
        auto* ra = btRigidBody::upcast(a.object.get());
        auto* rbB = btRigidBody::upcast(b.object.get());
        // The joint frame: its X axis along the joint's axis, at the anchor, in each body's
        // space as the two bodies stand now.
        const Transform& t = j->transform();
        Vector3 axis = j->axis.normalized();
        // Normalizing gives length 1 or, for a zero axis, about 0, so 0.5 tells the two apart. The
        // swing direction is tested the same way.
        if (axis.sqrMagnitude() < 0.5f) axis = Vector3::right();
        Vector3 swing = Vector3::up();
        if (auto* cj = dynamic_cast<CharacterJoint*>(j)) swing = cj->swingAxis;
        swing = Vector3::ProjectOnPlane(swing, axis).normalized();
        // A swing direction parallel to the axis leaves nothing after the projection. With the
        // axis up, the default swing of up vanishes and forward takes its place; up is the last
        // resort for an axis along forward.
        if (swing.sqrMagnitude() < 0.5f) swing = Vector3::ProjectOnPlane(Vector3::forward(), axis).normalized();
        if (swing.sqrMagnitude() < 0.5f) swing = Vector3::ProjectOnPlane(Vector3::up(), axis).normalized();
        Vector3 third = Vector3::Cross(axis, swing);
        // The constructor takes rows, so the three directions end up as the columns of the matrix.
        btMatrix3x3 basis(axis.x, swing.x, third.x, axis.y, swing.y, third.y, axis.z, swing.z, third.z);
        Vector3 s = t.lossyScale();
        btTransform frameA(basis, ToBt(Vector3::Scale(j->anchor, s)));
        // Carries the frame from the first body's space to the world and on into the second body's
        // space. Both frames coincide at this moment, which makes the present pose the rest pose.
        btTransform frameB = rbB->getWorldTransform().inverse() * ra->getWorldTransform() * frameA;
        std::unique_ptr<btTypedConstraint> c;
        if (auto* cj = dynamic_cast<CharacterJoint*>(j)) {
            auto cone = std::make_unique<btConeTwistConstraint>(*ra, *rbB, frameA, frameB);
            // The cone-twist constraint has a single twist span to either side of rest, so the
            // wider limit is used: -20 and 70 degrees give 70 each way.
            float twist = std::max(std::fabs(cj->lowTwistLimit), std::fabs(cj->highTwistLimit)) * kDeg2Rad;
            // Bullet's frame order: the twist is about X, swing span 1 about Z, span 2 about Y.
            cone->setLimit(std::max(cj->swing2Limit, 1.f) * kDeg2Rad, std::max(cj->swing1Limit, 1.f) * kDeg2Rad,
                           std::max(twist, 1.f * kDeg2Rad));
            c = std::move(cone);
        } else if (auto* hj = dynamic_cast<HingeJoint*>(j)) {
            // The hinge turns about its frame's Z: put the joint axis there.
            btMatrix3x3 hb(swing.x, third.x, axis.x, swing.y, third.y, axis.y, swing.z, third.z, axis.z);
            btTransform ha(hb, frameA.getOrigin());
            btTransform hbT = rbB->getWorldTransform().inverse() * ra->getWorldTransform() * ha;
            auto hinge = std::make_unique<btHingeConstraint>(*ra, *rbB, ha, hbT);
            if (hj->useLimits) hinge->setLimit(hj->minAngle * kDeg2Rad, hj->maxAngle * kDeg2Rad);
            c = std::move(hinge);
        } else {
            continue;
        }
        constraints.push_back({j, std::move(c), &a, &b});
        membershipChanged = true;
        // Constraints are appended here and not erased when a body leaves, so the stored index
        // stays good.
        constraintOf[j] = constraints.size() - 1;
    }
    // A constraint is in the world while both its bodies are and its object is live. A joint's
    // object carries its own body, which leaves the world when that object goes: with nobody
    // joining or leaving, no constraint changes.
    if (!membershipChanged) return;
    membershipChanged = false;
    for (JointData& d : constraints) {
        const GameObject& go = d.joint->gameObject();
        bool want = d.a->inWorld && d.b->inWorld && go.activeInHierarchy() && !go.destroyed();
        if (want && !d.inWorld) {
            world.addConstraint(d.constraint.get(), true);  // jointed bones do not collide
            d.inWorld = true;
        } else if (!want && d.inWorld) {
            world.removeConstraint(d.constraint.get());
            d.inWorld = false;
        }
    }
}

// ---- the world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive this world (objects are freed after scene systems): cut their links.
    for (auto& d : impl_->constraints)
        if (d.inWorld) impl_->world.removeConstraint(d.constraint.get());
    // The entries are destroyed before the Bullet world, because members go in reverse order of
    // declaration. Each object must therefore leave the world here, or the world would still point
    // at freed objects.
    for (auto& e : impl_->entries) {
        impl_->Remove(*e);
        if (e->collider) e->collider->entry_ = nullptr;
        if (e->body) e->body->entry_ = nullptr;
    }
    for (Joint* j : impl_->joints) j->constraint_ = nullptr;
}

// The bodies ignore the world's own gravity; they take gravity_ at their next sync. Sleeping
// bodies are not woken by the change.
void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

// A collider that already has an entry is left alone, so adding it twice does no harm. No Bullet
// object is made yet.
void PhysicsWorld::Add(Collider& c) {
    if (c.entry_) return;
    PhysicsEntry& e = impl_->NewEntry();
    e.collider = &c;
    e.kind = EntryKind::Part;  // decided at the first sync
    c.entry_ = &e;
    impl_->newcomers = true;
}

void PhysicsWorld::Add(Rigidbody& r) {
    if (r.entry_) return;
    PhysicsEntry& e = impl_->NewEntry();
    e.body = &r;
    e.kind = EntryKind::Body;
    e.lastVelocity = r.velocity;
    e.lastAngular = r.angularVelocity;
    r.entry_ = &e;
    impl_->newcomers = true;
}

// Joints have no entry to tell that they were added, so the list itself is searched to keep out
// duplicates.
void PhysicsWorld::Add(Joint& j) {
    if (std::find(impl_->joints.begin(), impl_->joints.end(), &j) == impl_->joints.end()) impl_->joints.push_back(&j);
}

// Lets a ray cast meet colliders added since the last fixed step. Entries that already have a
// Bullet object are left as they were last synced. Parts of a body never get an object, so they
// are looked at again here, at little cost.
void PhysicsWorld::SyncNewcomers() {
    Impl& w = *impl_;
    if (!w.newcomers) return;
    w.newcomers = false;
    for (size_t i = 0; i < w.entries.size(); ++i)
        if (!w.entries[i]->object) w.Sync(*w.entries[i], gravity_);
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    w.newcomers = false;
    // Bodies first, so that carried colliders and joints see this step's bodies. Entries that
    // join during the step (a hook adding a collider) wait for the next one, as they always have.
    w.Relist();
    // Read before the syncs, so a switch flipped while they run shows as a change at the next
    // step.
    const uint64_t switches = Switch::changes();
    if (w.awakeStale || switches != w.switchesSeen) {
        w.awakeStale = false;
        w.switchesSeen = switches;
        for (PhysicsEntry* e : w.bodies)
            if (!Impl::StillParked(*e)) w.Sync(*e, gravity_);
        w.awake.clear();
        for (PhysicsEntry* e : w.bodies)
            if (!e->parked) w.awake.push_back(e);
    } else {
        for (PhysicsEntry* e : w.awake) w.Sync(*e, gravity_);
        // A bone parked just now leaves the short list and can return only through a full walk.
        std::erase_if(w.awake, [](const PhysicsEntry* e) { return e->parked; });
    }
    // A body's sync may have released a part that became a trigger or ray target; listing again
    // lets it get its own object in this same step.
    w.Relist();
    // Roles are found here, so a new trigger volume is inserted by this loop and moves to the
    // trigger list at the Relist before the reports.
    for (size_t i = 0; i < w.loose.size(); ++i) w.Sync(*w.loose[i], gravity_);
    w.SyncJoints();

    // With zero substeps allowed, Bullet advances by exactly dt in one go instead of cutting time
    // into steps of its own.
    if (dt > 0) w.world.stepSimulation(dt, 0);

    // Simulated bodies write back, parents before children so a child's world pose sticks.
    std::vector<PhysicsEntry*> moved;
    // Parked bones are out of the world: the awake bodies hold every one that can have moved.
    for (PhysicsEntry* e : w.awakeStale ? w.bodies : w.awake)
        if (e->inWorld && !e->kinematic) moved.push_back(e);
    std::stable_sort(moved.begin(), moved.end(), [](PhysicsEntry* a, PhysicsEntry* b) {
        return Depth(a->body->transform()) < Depth(b->body->transform());
    });
    for (PhysicsEntry* e : moved) {
        auto* body = btRigidBody::upcast(e->object.get());
        Rigidbody& rb = *e->body;
        // Both copies get the same value, so the next sync sees a difference only if game code
        // writes a new velocity. Sleeping bodies are included, so that one that came to rest does
        // not keep showing its old speed.
        rb.velocity = e->lastVelocity = FromBt(body->getLinearVelocity());
        rb.angularVelocity = e->lastAngular = FromBt(body->getAngularVelocity());
        // A sleeping body has not moved, so its object's transform is left untouched.
        if (!body->isActive()) continue;
        Transform& t = rb.transform();
        const btTransform& bt = body->getWorldTransform();
        t.SetPosition(FromBt(bt.getOrigin()));
        t.SetRotation(FromBt(bt.getRotation()));
        // Read back from the transform rather than taken from Bullet: going through the parent's
        // space may round the values, and the next sync would mistake that for a move by game
        // code.
        e->lastPos = t.position();
        e->lastRot = t.rotation();
    }

    // Triggers take their objects' poses now (they may ride on a body that just moved), then
    // report what stays inside them.
    struct Overlap : btCollisionWorld::ContactResultCallback {
        PhysicsEntry* self;
        bool selfHasBody;
        std::vector<std::pair<int, Collider*>> found;
        // Called before the exact shape test, to drop pairs early. For a body it can only judge
        // the whole; its single colliders are checked when a contact is reported.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!e || e == self || !e->Tangible() || !e->Live()) return false;
            // The unmoving world is never reported to an unmoving volume: skip the narrow test.
            return selfHasBody || e->kind != EntryKind::Solid || e->collider->attachedRigidbody();
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports pairs that are merely close; a positive distance is a gap, not
            // an overlap.
            if (cp.getDistance() > 0) return 0;
            // Bullet may hand over the pair in either order, so the volume's side has to be found
            // first.
            bool selfFirst = EntryOf(w0->getCollisionObject()) == self;
            PhysicsEntry* other = EntryOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            if (!other) return 0;
            Collider* c = other->ColliderAt(selfFirst ? i1 : i0);
            if (!c || !c->isLive() || c->isTrigger) return 0;
            // A volume only notices things that move: a body, a carried collider or a controller
            // (unless it rides on a body itself).
            if (!selfHasBody && other->kind == EntryKind::Solid && !c->attachedRigidbody()) return 0;
            // One collider can touch at several points, but is reported once per volume and step.
            for (auto& f : found)
                if (f.second == c) return 0;
            found.push_back({other->id, c});
            return 0;
        }
    };
    w.Relist();
    std::vector<PhysicsEntry*>& volumes = w.scratchVolumes;
    volumes = w.triggers;  // a report's hook may change roles, and with them the lists
    for (PhysicsEntry* v : volumes) {
        PhysicsEntry& e = *v;
        if (e.kind != EntryKind::Trigger) continue;
        w.Sync(e, gravity_);  // a volume switched to solid leaves the list here
        // An earlier report's hook may have switched this volume off or changed its role, so both
        // are checked again after the sync.
        if (e.kind != EntryKind::Trigger || !e.inWorld) continue;
        Overlap cb;
        cb.self = &e;
        cb.selfHasBody = e.collider->attachedRigidbody() != nullptr;
        w.world.contactTest(e.object.get(), cb);
        // Contacts come in whatever order Bullet finds them; sorting by creation order makes the
        // reports repeatable. Colliders of one body share an id and keep the order in which they
        // were found.
        std::stable_sort(cb.found.begin(), cb.found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        GameObject& go = e.collider->gameObject();
        for (auto& [id, other] : cb.found) {
            // Goes by index and reads the size each time, since a hook may add a component and
            // move the storage.
            for (size_t k = 0; k < go.components().size(); ++k) {
                Component* comp = go.components()[k].get();
                if (!(comp->hooks() & kHookTriggerStay) || !comp->isActiveAndEnabled()) continue;
                // A hook may turn the volume off or destroy its object; the remaining components
                // then hear nothing more of it.
                if (!e.collider->isLive()) break;
                Collider& o = *other;
                scene_.Invoke(*comp, kHookTriggerStay, [&] { comp->OnTriggerStay(o); });
            }
        }
    }
}

// ---- ray casts -------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
    Vector3 dir = direction.normalized();
    // A zero direction has no normal and is refused. The negated comparison also refuses a
    // distance that is not a number.
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
    // An infinite distance becomes 10000, as Bullet needs a finite end point.
    float length = std::min(maxDistance, kMaxRayLength);
    SyncNewcomers();
    struct Ray : btCollisionWorld::RayResultCallback {
        int layers;
        Collider* collider = nullptr;
        btVector3 normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            // Triggers are passed through, while ray-only colliders are met like solid ones.
            if (!e || e->kind == EntryKind::Trigger || !e->Live()) return false;
            int layer = e->owner().layer;
            // Layer 3 is tested with bit 8. A layer outside 0 to 31 has no bit and is never hit.
            return layer >= 0 && layer < 32 && (layers & (1 << layer));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // A ray that starts inside a collider does not hit it.
            if (r.m_hitFraction <= 1e-6f || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            PhysicsEntry* e = EntryOf(r.m_collisionObject);
            // For a compound shape this field carries the child's index; for a triangle mesh it is
            // a triangle number, which ColliderAt ignores because such an entry has a single
            // collider.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = e->ColliderAt(child);
            // Returning the old fraction turns this hit down and lets the ray go on to what lies
            // behind it.
            if (!c || !c->isLive()) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            collider = c;
            normal = normalInWorld ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.layers = layerMask;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    impl_->world.rayTest(from, to, cb);
    // On a miss `hit` keeps whatever the caller had in it.
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    hit.gameObject = &cb.collider->gameObject();
    hit.transform = &hit.gameObject->transform();
    // The fraction runs from 0 at the origin to 1 at the end: 0.25 of a 40 unit ray is 10 units.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    return true;
}

// Asks the active scene's world; without an active scene nothing is hit.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
    Scene* s = Engine::Instance().activeScene();
    return s && s->GetSystem<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Layers 0 and 3 give 1 | 8 = 9. A name without a layer adds nothing, so a list of unknown
        // names gives 0, a mask that hits nothing.
        if (l >= 0 && l < 32) mask |= 1 << l;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    Scene* s = Engine::Instance().activeScene();
    // Without an active scene there are no names to look up; -1 is the value GetMask skips.
    return s ? s->NameToLayer(name) : -1;
}

}  // namespace kokoro
