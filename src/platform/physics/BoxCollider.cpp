// The box collider's surface.
#include "platform/physics/BoxCollider.h"

#include "platform/core/Primitives.h"
#include "platform/physics/ColliderSurface.h"

namespace kokoro {

// Gives the base class the box in two forms, triangles and a short list of numbers.
void BoxCollider::AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    AppendMesh(*Primitives::Get("box"), size, center, verts, indices);
}

void BoxCollider::AppendShapeValues(std::vector<float>& out) const {
    // The leading 1 tells a box from a capsule, whose list starts with 3.
    out.insert(out.end(), {1, size.x, size.y, size.z});
}

}  // namespace kokoro
