// Collider surfaces from the primitive meshes.
#include "platform/physics/ColliderSurface.h"

#include <algorithm>

#include "platform/core/Primitives.h"

namespace kokoro {

namespace {

// The unit capsule stretched to a radius and end-to-end height along Y: hemispheres keep
// their shape, the middle grows.
Vector3 StretchCapsulePoint(Vector3 p, float radius, float height) {
    float half = std::max(0.f, height * 0.5f - radius);
    float s = radius / 0.5f;
    float y = p.y >= 0.5f - 1e-5f ? (p.y - 0.5f) * s + half
                                  : (p.y <= -0.5f + 1e-5f ? (p.y + 0.5f) * s - half : p.y * 2 * half);
    return {p.x * s, y, p.z * s};
}

// Maps Y onto the capsule's axis, keeping the winding (a cyclic permutation of the axes).
Vector3 AlongAxis(Vector3 p, int direction) {
    if (direction == 0) return {p.y, p.z, p.x};
    if (direction == 2) return {p.z, p.x, p.y};
    return p;
}

}  // namespace

void AppendMesh(const Mesh& m, Vector3 scale, Vector3 offset, std::vector<Vector3>& verts, std::vector<int>& indices) {
    int base = int(verts.size());
    for (Vector3 p : m.positions) verts.push_back(Vector3::Scale(p, scale) + offset);
    for (uint32_t i : m.indices) indices.push_back(base + int(i));
}

void AppendCapsule(float radius, float height, int direction, Vector3 offset, std::vector<Vector3>& verts,
                   std::vector<int>& indices) {
    const Mesh& m = *Primitives::Get("capsule");
    int base = int(verts.size());
    for (Vector3 p : m.positions)
        verts.push_back(AlongAxis(StretchCapsulePoint(p, radius, height), direction) + offset);
    for (uint32_t i : m.indices) indices.push_back(base + int(i));
}

}  // namespace kokoro
