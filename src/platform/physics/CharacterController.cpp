// The character controller's move: immediate collide-and-slide by capsule sweeps, with step
// climbing, a slope limit and the hit callbacks.
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/ColliderSurface.h"
#include "platform/physics/PhysicsInternal.h"

namespace kokoro {

void CharacterController::Move(Vector3 motion) { scene().GetSystem<PhysicsWorld>().Move(*this, motion); }

void CharacterController::AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    AppendCapsule(radius, height, 1, center, verts, indices);
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::deltaTime();
    Vector3 g = scene().GetSystem<PhysicsWorld>().gravity();
    Move(Vector3(speed.x, 0, speed.z) * dt + g * dt);
    return isGrounded;
}

namespace {

// The controller keeps this far from what it touches, so the next sweep starts clear.
constexpr float kGap = 0.005f;
// A contact counts as ground below when its normal points up at least this much.
constexpr float kGroundDot = 0.05f;

struct Sweeper {
    btCollisionWorld& world;
    PhysicsEntry* self;
    const Transform* owner;
    btConvexShape* shape;

    struct Hit {
        bool hit = false;
        float distance = 0;
        Vector3 point, normal;
        PhysicsEntry* entry = nullptr;
        Collider* collider = nullptr;
    };

    bool Ignores(PhysicsEntry* e) const {
        if (!e || e == self || !e->Tangible() || !e->Live()) return true;
        // Its own body's parts (a rig's bones under it) never stop a controller.
        return e->owner().transform().IsChildOf(*owner);
    }

    Hit Sweep(Vector3 from, Vector3 delta) const {
        Hit h;
        float length = delta.magnitude();
        if (length < 1e-7f) return h;
        Vector3 dir = delta / length;
        struct Cb : btCollisionWorld::ConvexResultCallback {
            const Sweeper* s;
            btVector3 dir;
            Hit* out;
            float length;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return !s->Ignores(EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
                btVector3 n = normalInWorld
                                  ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                // Surfaces we move away from (or along) do not stop us.
                if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
                if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
                PhysicsEntry* e = EntryOf(r.m_hitCollisionObject);
                int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                m_closestHitFraction = r.m_hitFraction;
                out->hit = true;
                out->distance = r.m_hitFraction * length;
                out->normal = FromBt(n.normalized());
                out->point = FromBt(r.m_hitPointLocal);
                out->entry = e;
                out->collider = e->ColliderAt(child);
                return r.m_hitFraction;
            }
        } cb;
        cb.s = this;
        cb.dir = ToBt(dir);
        cb.out = &h;
        cb.length = length;
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = -1;
        btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(from + delta));
        world.convexSweepTest(shape, a, b, cb);
        return h;
    }
};

// The surface under a contact point. On a step's edge the contact normal leans, but the tread
// beside it is flat: probe just beside the point, toward the capsule's axis and away from it,
// and take the flatter surface found.
Vector3 SurfaceBelow(const Sweeper& sw, Vector3 point, Vector3 center, Vector3 fallback) {
    Vector3 toward = Vector3(center.x - point.x, 0, center.z - point.z).normalized();
    if (toward.sqrMagnitude() < 0.5f) return fallback;  // right under the axis: the normal is the surface's
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        const Sweeper* s;
        Ray(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return !s->Ignores(EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
        }
    };
    Vector3 best = fallback;
    for (float side : {0.02f, -0.02f}) {
        Vector3 from = point + toward * side + Vector3::up() * 0.05f;
        Ray ray(ToBt(from), ToBt(from + Vector3::down() * 0.1f));
        ray.s = &sw;
        ray.m_collisionFilterGroup = -1;
        ray.m_collisionFilterMask = -1;
        sw.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (!ray.hasHit() || ray.m_closestHitFraction <= 1e-6f) continue;
        Vector3 n = FromBt(ray.m_hitNormalWorld.normalized());
        if (n.y > best.y) best = n;
    }
    return best;
}

bool Exactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SamePlace(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-12f; }

struct PendingHit {
    Sweeper::Hit hit;
    Vector3 direction;
    float length;
};

// Placed inside something (a warp into a wall): pushes the capsule back out, a few rounds at
// most. Simulated bodies are pushed by us, not we by them.
Vector3 Depenetrate(const Sweeper& sw, btCollisionObject& self, Vector3 pos) {
    struct Pen : btCollisionWorld::ContactResultCallback {
        const Sweeper* s;
        Vector3 push;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return !s->Ignores(o) && !(o->kind == EntryKind::Body && !o->kinematic);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float d = cp.getDistance();
            if (d >= -kGap * 0.5f) return 0;
            btVector3 n = cp.m_normalWorldOnB * (EntryOf(w0->getCollisionObject()) == s->self ? 1.f : -1.f);
            Vector3 v = FromBt(n) * -d;
            for (int i = 0; i < 3; ++i)
                if (std::fabs(v[i]) > std::fabs(push[i])) push[i] = v[i];
            return 0;
        }
    };
    for (int i = 0; i < 4; ++i) {
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        Pen pen;
        pen.s = &sw;
        sw.world.contactTest(&self, pen);
        if (pen.push.sqrMagnitude() < 1e-10f) break;
        pos += pen.push;
    }
    return pos;
}

// One Move's walk: the rules of the controller and what the move found on its way.
struct Walk {
    const Sweeper& sw;
    float slopeCos;
    float stepOffset;
    float feetY;  // where the capsule's bottom was before this move
    bool wasGrounded;
    Vector3 horizontal;
    float vertical;

    bool grounded = false;
    Vector3 groundNormal;

    // Slides `delta` from p, up to a few bends; walls (and slopes too steep to climb) bend the
    // move along them horizontally, walkable surfaces along their plane.
    void Slide(Vector3& p, Vector3 delta, bool downward, std::vector<PendingHit>& out, bool& landed) {
        const Vector3 up = Vector3::up();
        for (int iter = 0; iter < 4 && delta.sqrMagnitude() > 1e-12f; ++iter) {
            float len = delta.magnitude();
            Vector3 dir = delta / len;
            Sweeper::Hit h = sw.Sweep(p, delta);
            if (!h.hit) {
                p += delta;
                return;
            }
            float travel = std::max(0.f, h.distance - kGap);
            p += dir * travel;
            out.push_back({h, dir, len});
            float left = len - travel;
            Vector3 n = h.normal;
            Vector3 surface = downward ? SurfaceBelow(sw, h.point, p, n) : n;
            if (Vector3::Dot(n, up) > kGroundDot && downward) {
                grounded = true;
                groundNormal = surface;
            }
            bool walkable = Vector3::Dot(surface, up) >= slopeCos - 1e-4f;
            // Anything touched above the step offset is a wall, whatever the normal of its edge
            // says: no standing on it, no climbing it.
            if (h.point.y > feetY + stepOffset + 1e-3f) walkable = false;
            if (downward && walkable) {
                landed = true;
                return;
            }
            Vector3 rest = dir * left;
            if (downward) {
                // A steep surface below: slide down along it, never up.
                rest = Vector3::ProjectOnPlane(rest, n);
                if (rest.y > 0) rest.y = 0;
            } else if (walkable || Vector3::Dot(n, up) < -kGroundDot) {
                rest = Vector3::ProjectOnPlane(rest, n);
            } else {
                Vector3 nh = Vector3(n.x, 0, n.z).normalized();
                rest = nh.sqrMagnitude() > 0.5f ? rest - nh * Vector3::Dot(rest, nh) : Vector3::ProjectOnPlane(rest, n);
                if (rest.y > 0 && !walkable) rest.y = 0;
            }
            // Never bend back against the way we came.
            if (Vector3::Dot(rest, dir) < 0 && !downward) return;
            delta = rest;
        }
    }

    // The whole move from p: up (by the rise and, with `allowStep`, the step offset), across,
    // then down again onto the ground. `landedSteep` tells of ground too steep to stand on.
    void Step(bool allowStep, Vector3& p, std::vector<PendingHit>& out, bool& landedSteep) {
        const Vector3 up = Vector3::up();
        grounded = false;
        landedSteep = false;
        bool landed = false;
        float stepUp = 0;
        bool moving = horizontal.sqrMagnitude() > 1e-12f;
        if (vertical > 0 || (allowStep && moving && stepOffset > 0)) {
            float rise = std::max(0.f, vertical) + (allowStep && moving ? stepOffset : 0.f);
            Sweeper::Hit h = sw.Sweep(p, up * rise);
            float moved = h.hit ? std::max(0.f, h.distance - kGap) : rise;
            if (h.hit) out.push_back({h, up, rise});
            p += up * moved;
            stepUp = std::max(0.f, moved - std::max(0.f, vertical));
        }
        Slide(p, horizontal, false, out, landed);
        float drop = stepUp + std::max(0.f, -vertical);
        if (drop > 0) {
            // Walking on from the ground, follow it down steps and slopes within the step
            // offset; otherwise only undo the climb.
            bool snap = wasGrounded && moving && vertical <= 0 && allowStep;
            Vector3 before = p;
            std::vector<PendingHit> downHits;
            bool g = grounded;
            Slide(p, Vector3::down() * (drop + (snap ? stepOffset : 0.f)), true, downHits, landed);
            if (snap && !grounded) {
                p = before;
                grounded = g;
                downHits.clear();
                Slide(p, Vector3::down() * drop, true, downHits, landed);
            }
            out.insert(out.end(), downHits.begin(), downHits.end());
        }
        if (grounded && Vector3::Dot(groundNormal, up) < slopeCos - 1e-4f) landedSteep = true;
    }
};

// What the controller ran into hears of it after the move, so its handlers see where it stands.
void ReportHits(Scene& scene, CharacterController& cc, const std::vector<ControllerHitRecord>& hits) {
    GameObject& go = cc.gameObject();
    for (const ControllerHitRecord& h : hits) {
        ControllerColliderHit info;
        info.controller = &cc;
        info.collider = h.collider;
        info.gameObject = &h.collider->gameObject();
        info.transform = &info.gameObject->transform();
        info.rigidbody = h.collider->attachedRigidbody();
        info.point = h.point;
        info.normal = h.normal;
        info.moveDirection = h.direction;
        info.moveLength = h.length;
        for (size_t k = 0; k < go.components().size(); ++k) {
            Component* comp = go.components()[k].get();
            if (!(comp->hooks() & kHookControllerHit) || !comp->isActiveAndEnabled()) continue;
            scene.Invoke(*comp, kHookControllerHit, [&] { comp->OnControllerColliderHit(info); });
        }
    }
}

// Everything in the world whose bounds meet the box, as a move would see it, by creation order.
void LookAround(const Sweeper& sw, btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                std::vector<ControllerRest::Seen>& out) {
    struct Cb : btBroadphaseAabbCallback {
        const Sweeper* s;
        std::vector<ControllerRest::Seen>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            PhysicsEntry* e = EntryOf(o);
            if (!e || e == s->self) return true;
            ControllerRest::Seen seen;
            seen.id = e->id;
            seen.counts = !s->Ignores(e);
            if (seen.counts) {
                seen.pose = o->getWorldTransform();
                seen.shape = o->getCollisionShape();
                seen.shapeVersion = e->shapeVersion;
            }
            out->push_back(seen);
            return true;
        }
    } cb;
    cb.s = &sw;
    cb.out = &out;
    out.clear();
    broadphase.aabbTest(lo, hi, cb);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
}

}  // namespace

bool ControllerRest::Seen::operator==(const Seen& o) const {
    if (id != o.id || counts != o.counts) return false;
    if (!counts) return true;
    const btMatrix3x3 &a = pose.getBasis(), &b = o.pose.getBasis();
    for (int r = 0; r < 3; ++r)
        if (!(a[r] == b[r])) return false;
    return pose.getOrigin() == o.pose.getOrigin() && shape == o.shape && shapeVersion == o.shapeVersion;
}

void PhysicsWorld::Move(CharacterController& cc, Vector3 motion) {
    if (!cc.isLive() || !cc.entry_) return;
    if (!(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z))) return;
    Impl& w = *impl_;
    SyncNewcomers();
    PhysicsEntry& e = *cc.entry_;
    // Placed by something other than its own moves (a warp, a respawn, its first move)?
    bool placed = !e.moved || !SamePlace(cc.transform().position(), e.movedTo);
    w.Sync(e, gravity_);  // takes the object's current pose: a warp places the controller
    if (!e.inWorld || !e.shape) return;
    auto* shape = static_cast<btConvexShape*>(e.shape.get());
    Transform& t = cc.transform();
    Sweeper sw{w.world, &e, &t, shape};

    const Vector3 start = t.TransformPoint(cc.center);
    auto* capsule = static_cast<btCapsuleShape*>(e.shape.get());
    // Its own moves never end inside anything, so only a placed controller is pushed out.
    Vector3 pos = placed ? Depenetrate(sw, *e.object, start) : start;

    // The box this move could reach: the capsule grown by the move, a climb and a fall of the
    // step offset, and the probes beside its contacts.
    btVector3 lo, hi;
    shape->getAabb(btTransform(btQuaternion::getIdentity(), ToBt(start)), lo, hi);
    float reach = motion.magnitude() + 2 * std::max(0.f, cc.stepOffset) + 0.3f;
    lo -= btVector3(reach, reach, reach);
    hi += btVector3(reach, reach, reach);
    ControllerRest* rest = e.rest.get();
    bool same = !placed && rest && rest->valid && Exactly(rest->start, start) && Exactly(rest->motion, motion) &&
                rest->motion.y == motion.y && rest->motion.z == motion.z && rest->wasGrounded == cc.isGrounded &&
                rest->slopeLimit == cc.slopeLimit && rest->stepOffset == cc.stepOffset &&
                rest->minMoveDistance == cc.minMoveDistance && rest->shapeVersion == e.shapeVersion && rest->lo == lo &&
                rest->hi == hi;
    if (same) {
        LookAround(sw, *w.world.getBroadphase(), lo, hi, rest->scratch);
        same = rest->scratch == rest->seen;
    }

    bool grounded = false;
    if (same) {
        pos = rest->end;
        grounded = rest->grounded;
    } else {
        std::vector<PendingHit> hits;
        if (motion.magnitude() >= cc.minMoveDistance) {
            Walk walk{sw,
                      std::cos(Mathf::Clamp(cc.slopeLimit, 0.f, 90.f) * kDeg2Rad),
                      std::max(0.f, cc.stepOffset),
                      start.y - capsule->getHalfHeight() - capsule->getRadius(),
                      cc.isGrounded,
                      Vector3(motion.x, 0, motion.z),
                      motion.y,
                      false,
                      Vector3()};
            Vector3 p = pos;
            bool steep = false;
            walk.Step(true, p, hits, steep);
            if (steep && p.y > pos.y + 1e-4f) {
                // The step lifted us onto a slope too steep to stand on: that is no step.
                hits.clear();
                p = pos;
                walk.Step(false, p, hits, steep);
            }
            pos = p;
            grounded = walk.grounded;
        }
        if (!e.rest) e.rest = std::make_unique<ControllerRest>();
        rest = e.rest.get();
        rest->hits.clear();
        for (const PendingHit& ph : hits)
            if (ph.hit.collider)
                rest->hits.push_back({ph.hit.collider, ph.hit.point, ph.hit.normal, ph.direction, ph.length});
        rest->start = start;
        rest->motion = motion;
        rest->wasGrounded = cc.isGrounded;
        rest->slopeLimit = cc.slopeLimit;
        rest->stepOffset = cc.stepOffset;
        rest->minMoveDistance = cc.minMoveDistance;
        rest->shapeVersion = e.shapeVersion;
        rest->lo = lo;
        rest->hi = hi;
        rest->end = pos;
        rest->grounded = grounded;
        // A placed controller was pushed out of what it stood in: that move is not one to repeat.
        rest->valid = !placed;
        if (!placed) LookAround(sw, *w.world.getBroadphase(), lo, hi, rest->seen);
    }

    Vector3 delta = pos - start;
    if (delta.sqrMagnitude() > 0) t.SetPosition(t.position() + delta);
    float dt = Time::deltaTime();
    cc.velocity = dt > 0 ? delta / dt : Vector3::zero();
    cc.isGrounded = grounded;
    e.object->setWorldTransform(ColliderPose(cc));
    e.lastPos = e.movedTo = t.position();
    e.lastRot = t.rotation();
    e.moved = true;
    w.world.updateSingleAabb(e.object.get());
    // The hits are copied: a handler may move this controller again.
    if (!rest->hits.empty()) {
        std::vector<ControllerHitRecord> hits = rest->hits;
        ReportHits(scene_, cc, hits);
    }
}

}  // namespace kokoro
