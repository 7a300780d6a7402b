// The primitive meshes the whole world is built from, as plain data: the renderer draws them,
// colliders and the navigation builder read their triangles.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace kokoro {

// A triangle mesh in object space. positions[i] has normals[i]; each three indices make one
// triangle wound so that Cross(b - a, c - a) points out of the surface (along its normal).
// Faces that meet at a hard edge (a box's corners, a cylinder's rims) have their own vertices.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;

    int triangleCount() const { return int(indices.size() / 3); }
    // Smallest and largest corner of the mesh's bounding box.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

namespace Primitives {
// "box"      unit cube, centred on the origin
// "sphere"   radius 0.5
// "capsule"  height 2 along Y (two hemispheres of radius 0.5 on a 1-high cylinder)
// "cylinder" height 2 along Y, radius 0.5, capped
// "plane"    10 × 10 in XZ, facing +Y
// "quad"     1 × 1 in XY, facing −Z (toward a camera that looks along +Z)
// Meshes are built once and live for the program. nullptr for an unknown name.
const Mesh* Get(std::string_view name);
}  // namespace Primitives

}  // namespace kokoro
