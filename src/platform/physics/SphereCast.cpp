// Queries with a ball instead of a ray: a sphere swept along a line (what a camera lens needs to
// stay clear of walls it passes beside, not only those straight ahead) and the nearest surface
// around a point.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {

namespace {
// Runs ball-shaped queries against the Bullet world and answers in colliders rather than Bullet
// objects. The Physics functions forward to the active scene's PhysicsWorld, where SphereCast
// picks from the sorted list that SphereCastAll builds. Both the sweep and NearestSurface call
// SyncNewcomers before asking Bullet. Filtering then has two stages: Accepts drops whole entries,
// and the result callback finds the collider that was touched and checks it alone.
constexpr float kMaxSweepLength = 10000;

// The layer's range is checked before the shift, which is undefined for a negative count or one of
// 32 and more. Layer 3 passes when the mask has bit 8 set.
bool Accepts(const PhysicsEntry* e, int layers) {
    if (!e || !e->Tangible() || !e->Live()) return false;
    int layer = e->owner().layer;
    return layer >= 0 && layer < 32 && (layers & (1 << layer));
}

// The collider must not be null. Object and transform are the collider's own, whichever body it is
// attached to.
RaycastHit ToHit(Collider* c, Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.gameObject = &c->gameObject();
    h.transform = &h.gameObject->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}
}  // namespace

// Leaves at most one hit per collider, nearest first. The list is emptied before the arguments are
// checked, so a rejected call leaves no old hits behind.
int PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                std::vector<RaycastHit>& hits) {
    hits.clear();
    Vector3 dir = direction.normalized();
    // A normalized direction has a squared length near 1, so less than half means there was no
    // usable direction. The negated comparisons turn away NaN as well as zero and negatives.
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0) || !(radius > 0)) return 0;
    // Keeps the sweep's end point finite when the caller passes an infinite distance.
    float length = std::min(maxDistance, kMaxSweepLength);
    SyncNewcomers();
    struct Cb : btCollisionWorld::ConvexResultCallback {
        int layers;
        btVector3 dir;
        float length;
        std::vector<RaycastHit>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Accepts(EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), layers);
        }
        // m_closestHitFraction stays at its initial 1, so a near hit does not hide the colliders
        // beyond it.
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            // dir is in world space, so a local normal is turned by the object's rotation before
            // the two are compared.
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A surface the ball starts against and moves away from does not stop it.
            if (r.m_hitFraction <= 1e-6f && n.dot(dir) > -1e-3f) return 1;
            PhysicsEntry* e = EntryOf(r.m_hitCollisionObject);
            // Bullet passes the index of a compound's child in m_triangleIndex; -1 stands for a
            // hit without shape info.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = e->ColliderAt(child);
            if (!c || !c->isLive()) return 1;
            // This is how far the ball's centre travels, not the distance to the touched point: a
            // fraction of 0.25 on a 40 m sweep gives 10.
            float d = r.m_hitFraction * length;
            for (RaycastHit& h : *out)
                if (h.collider == c) {
                    // One collider can be reported several times; a hit at 4 replaces an earlier
                    // one at 7, never the reverse.
                    if (d < h.distance) h = ToHit(c, FromBt(r.m_hitPointLocal), FromBt(n.normalized()), d);
                    return 1;
                }
            out->push_back(ToHit(c, FromBt(r.m_hitPointLocal), FromBt(n.normalized()), d));
            return 1;  // keep sweeping: every collider along the way is wanted
        }
    } cb;
    cb.layers = layerMask;
    cb.dir = ToBt(dir);
    cb.length = length;
    cb.out = &hits;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    btSphereShape ball(radius);
    btTransform a(btQuaternion::getIdentity(), ToBt(origin)),
        b(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    impl_->world.convexSweepTest(&ball, a, b, cb);
    // Bullet does not report hits in order of distance, and SphereCast relies on the nearest
    // coming first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return int(hits.size());
}

// An empty predicate accepts the nearest hit. When nothing stops the ball, hit is left untouched.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                              RaycastHit& hit, const std::function<bool(const Collider&)>& stops) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    for (const RaycastHit& h : hits)
        if (!stops || stops(*h.collider)) {
            hit = h;
            return true;
        }
    return false;
}

// Places a ball of radius reach at the centre and turns the deepest contact into a distance: with
// reach 2, a contact distance of -0.5 gives 1.5. The result stays between 0 and reach, and reach
// also means that nothing was found. A reach that is not positive is handed straight back.
float PhysicsWorld::NearestSurface(Vector3 center, float reach, int layerMask,
                                   const std::function<bool(const Collider&)>& counts) {
    if (!(reach > 0)) return reach;
    SyncNewcomers();
    struct Cb : btCollisionWorld::ContactResultCallback {
        int layers;
        float reach;
        float nearest;
        const btCollisionObject* probe;
        const std::function<bool(const Collider&)>* counts;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return o != probe && Accepts(EntryOf(o), layers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // The probe may come as either of the two objects, so the collider's entry and child
            // index must both be taken from the other side.
            bool probeFirst = w0->getCollisionObject() == probe;
            PhysicsEntry* e = EntryOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            if (!e) return 0;
            Collider* c = e->ColliderAt(probeFirst ? i1 : i0);
            // The predicate runs for each contact point, so it may be asked about the same
            // collider more than once.
            if (!c || !c->isLive() || c->isTrigger || (*counts && !(*counts)(*c))) return 0;
            // The contact's depth into the probe ball is how far inside its reach the surface is.
            nearest = std::min(nearest, std::max(0.f, reach + float(cp.getDistance())));
            return 0;
        }
    } cb;
    btSphereShape ball(reach);
    // The probe is never added to the world; it only has to outlive the contactTest call.
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    cb.layers = layerMask;
    cb.reach = reach;
    cb.nearest = reach;
    cb.probe = &probe;
    cb.counts = &counts;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    impl_->world.contactTest(&probe, cb);
    return cb.nearest;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                         RaycastHit& hit, const std::function<bool(const Collider&)>& stops) {
    Scene* s = Engine::Instance().activeScene();
    return s && s->GetSystem<PhysicsWorld>().SphereCast(origin, radius, direction, maxDistance, layerMask, hit, stops);
}

// Without an active scene the list is still cleared, as in a sweep that finds nothing.
int Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                           std::vector<RaycastHit>& hits) {
    Scene* s = Engine::Instance().activeScene();
    if (!s) {
        hits.clear();
        return 0;
    }
    return s->GetSystem<PhysicsWorld>().SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
}

// Without a scene the answer is reach, the same as when no surface is near.
float Physics::NearestSurface(Vector3 center, float reach, int layerMask,
                              const std::function<bool(const Collider&)>& counts) {
    Scene* s = Engine::Instance().activeScene();
    return s ? s->GetSystem<PhysicsWorld>().NearestSurface(center, reach, layerMask, counts) : reach;
}

}  // namespace kokoro
