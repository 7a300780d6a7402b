// The mesh collider's surface: its primitive mesh as it stands.
#include "platform/physics/MeshCollider.h"

#include "platform/core/Primitives.h"
#include "platform/physics/ColliderSurface.h"

namespace kokoro {

void MeshCollider::AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const {
    if (const Mesh* m = Primitives::Get(mesh)) AppendMesh(*m, Vector3::one(), center, verts, indices);
}

void MeshCollider::AppendShapeValues(std::vector<float>& out) const {
    out.push_back(4);
    for (char ch : mesh) out.push_back(float(ch));
}

}  // namespace kokoro
