// The true floor height under an agent: the walkable triangles of the navigation geometry
// bucketed on a coarse grid. The mesh's own heights float about a cell above the floor; feet
// go on the colliders' surface instead. Internal to the navigation layer.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavWorld.h"

namespace kokoro::nav {

class GroundGrid {
public:
    // Takes the walkable triangles no steeper than `maxSlope` degrees.
    void Build(const NavGeometry& g, float maxSlope);
    // The floor height at (x, z) closest to `near` within [lo, hi]; false when none.
    bool Height(float x, float z, float lo, float hi, float near, float& out) const;

private:
    int CellX(float x) const;
    int CellZ(float z) const;

    float cell_ = 1.f;
    float minX_ = 0, minZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<Vector3> tris_;            // three corners per triangle
    std::vector<std::vector<int>> cells_;  // triangle indices per cell
};

}  // namespace kokoro::nav
