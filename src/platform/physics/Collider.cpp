// Collider data and queries: the owning body, the surface in the world, and the Bullet shape
// each kind of collider becomes.
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Primitives.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kokoro {

namespace {
// Answers which body a collider belongs to and whether it takes part in physics, and turns its
// settings into world triangles or a Bullet shape. When the world syncs a collider, KeyOf tells
// whether its shape must be built again, MakeColliderShape builds it with the object's scale
// worked in, and ColliderPose gives the position and rotation. A setting that alters the shape has
// to be in the key as well, or changing it would leave the old shape in use. OnAttached hands the
// collider to the scene's PhysicsWorld.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool Collider::isStatic() const {
    return !isTrigger && !rayOnly && !dynamic_cast<const CharacterController*>(this) && !attachedRigidbody();
}

bool Collider::isLive() const {
    const GameObject& go = gameObject();
    return enabled && go.activeInHierarchy() && !go.destroyed();
}

void Collider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    // The vectors may already hold other colliders' surfaces; the steps below touch only what is
    // appended from here on.
    size_t firstVert = verts.size(), firstIndex = indices.size();
    AppendLocalTriangles(verts, indices);
    const Transform& t = transform();
    for (size_t i = firstVert; i < verts.size(); ++i) verts[i] = t.TransformPoint(verts[i]);
    // A mirroring scale turns the surface inside out; swap corners to keep it facing out.
    Vector3 s = t.lossyScale();
    // Scale (-1, 1, 1) has product -1, so corners (0, 1, 2) become (0, 2, 1); two negative axes
    // cancel out and need no swap.
    if (s.x * s.y * s.z < 0)
        for (size_t i = firstIndex; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

void Collider::OnAttached() { scene().GetSystem<PhysicsWorld>().Add(*this); }

// ---- Bullet shapes -------------------------------------------------------------------------

namespace {
// Smallest half size or radius of a box, sphere or capsule, so that a zero size or scale still
// gives a shape with some volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kMeshMargin = 0.01f;
}  // namespace

void KeyOf(const Collider& c, Vector3 s, ShapeKey& k) {
    k.values.clear();
    k.values.insert(k.values.end(), {s.x, s.y, s.z});
    c.AppendShapeValues(k.values);
    // The centre belongs to the key because it moves a lone collider's pose and a body part's
    // offset, both of which are set again on a rebuild.
    k.values.insert(k.values.end(), {c.center.x, c.center.y, c.center.z});
}

std::unique_ptr<btCollisionShape> MakeColliderShape(const Collider& c, Vector3 s, bool convexOnly,
                                                    std::unique_ptr<btTriangleMesh>& meshOut) {
    Vector3 as(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        Vector3 h = Vector3::Scale(b->size, as) * 0.5f;
        h = {std::max(std::fabs(h.x), kMinExtent), std::max(std::fabs(h.y), kMinExtent),
             std::max(std::fabs(h.z), kMinExtent)};
        auto shape = std::make_unique<btBoxShape>(ToBt(h));
        // Thin boards keep a margin smaller than themselves.
        shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
        return shape;
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::max(kMinExtent, sp->radius * std::max({as.x, as.y, as.z})));
    auto capsule = [](float r, float h, int dir) -> std::unique_ptr<btCollisionShape> {
        r = std::max(r, kMinExtent);
        // Bullet wants the length between the cap centres, not end to end: radius 0.5 and height 2
        // give 1. A height below twice the radius gives 0, a plain sphere.
        float cyl = std::max(0.f, h - 2 * r);
        if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    };
    if (auto* cc = dynamic_cast<const CharacterController*>(&c))
        return capsule(cc->radius * std::max(as.x, as.z), cc->height * as.y, 1);
    if (auto* ca = dynamic_cast<const CapsuleCollider*>(&c)) {
        int dir = std::clamp(ca->direction, 0, 2);
        float along = as[dir];
        float across = dir == 0 ? MaxAbs(as.y, as.z) : (dir == 1 ? MaxAbs(as.x, as.z) : MaxAbs(as.x, as.y));
        return capsule(ca->radius * across, ca->height * along, dir);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        const Mesh* mesh = Primitives::Get(m->mesh);
        if (!mesh || mesh->indices.empty()) return nullptr;
        if (convexOnly) {
            auto hull = std::make_unique<btConvexHullShape>();
            // The signed scale is used here, unlike for the primitives above, so a mirrored mesh
            // stays mirrored. Passing false puts off the bounds, which are worked out once after
            // the last point.
            for (Vector3 p : mesh->positions) hull->addPoint(ToBt(Vector3::Scale(p, s)), false);
            hull->recalcLocalAabb();
            hull->setMargin(kMeshMargin);
            return hull;
        }
        // The Bullet shape keeps a pointer to these triangles without owning them, so the caller
        // must hold meshOut for as long as it uses the shape.
        meshOut = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            meshOut->addTriangle(ToBt(Vector3::Scale(mesh->positions[mesh->indices[i]], s)),
                                 ToBt(Vector3::Scale(mesh->positions[mesh->indices[i + 1]], s)),
                                 ToBt(Vector3::Scale(mesh->positions[mesh->indices[i + 2]], s)), true);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true);
        shape->setMargin(kMeshMargin);
        return shape;
    }
    return nullptr;
}

btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    // A character controller stands upright whatever its object's rotation.
    btQuaternion q = dynamic_cast<const CharacterController*>(&c) ? btQuaternion::getIdentity() : ToBt(t.rotation());
    // The centre still turns and scales with the object, even for a controller whose capsule stays
    // upright.
    return btTransform(q, ToBt(t.TransformPoint(c.center)));
}

}  // namespace kokoro
