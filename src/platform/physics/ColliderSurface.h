// The surfaces of the collider kinds as triangles in their own frame: for the navigation
// builder and for debugging views. Internal to the physics layer.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace kokoro {

struct Mesh;

// Appends `m` scaled and moved by `offset`; indices offset to `verts`.
void AppendMesh(const Mesh& m, Vector3 scale, Vector3 offset, std::vector<Vector3>& verts, std::vector<int>& indices);
// Appends a capsule of `radius` and end-to-end `height` along axis `direction` (0 X, 1 Y, 2 Z).
void AppendCapsule(float radius, float height, int direction, Vector3 offset, std::vector<Vector3>& verts,
                   std::vector<int>& indices);

}  // namespace kokoro
