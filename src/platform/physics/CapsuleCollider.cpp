// The capsule collider's surface.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/ColliderSurface.h"

namespace kokoro {

// Appends the capsule's surface as triangles, or its shape as numbers led by 3.
void CapsuleCollider::AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    // An out-of-range direction falls to the nearest axis: 5 builds along Z, -1 along X.
    AppendCapsule(radius, height, std::clamp(direction, 0, 2), center, verts, indices);
}

void CapsuleCollider::AppendShapeValues(std::vector<float>& out) const {
    out.insert(out.end(), {3, radius, height, float(direction)});
}

}  // namespace kokoro
