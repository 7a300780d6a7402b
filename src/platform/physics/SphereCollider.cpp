// The sphere collider's surface, round whatever its object's scale.
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Primitives.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderSurface.h"

namespace kokoro {

void SphereCollider::AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    // A sphere stays round under a stretched object: its radius takes the largest scale.
    Vector3 s = transform().lossyScale();
    float m = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    auto d = [m](float v) { return v == 0 ? 0.f : m / std::fabs(v); };
    AppendMesh(*Primitives::Get("sphere"), Vector3(d(s.x), d(s.y), d(s.z)) * (2 * radius), center, verts, indices);
}

void SphereCollider::AppendShapeValues(std::vector<float>& out) const { out.insert(out.end(), {2, radius}); }

}  // namespace kokoro
