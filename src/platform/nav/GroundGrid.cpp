// Bucketing the floor's triangles and finding the height under a point.
#include "platform/nav/GroundGrid.h"

#include <algorithm>
#include <cmath>

namespace kokoro::nav {

void GroundGrid::Build(const NavGeometry& g, float maxSlope) {
    tris_.clear();
    cells_.clear();
    const float minUp = std::cos(maxSlope * kDeg2Rad);
    float maxX = -1e30f, maxZ = -1e30f;
    minX_ = minZ_ = 1e30f;
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        if (!g.walkable[t]) continue;
        Vector3 a = g.vertices[size_t(g.indices[t * 3])], b = g.vertices[size_t(g.indices[t * 3 + 1])],
                c = g.vertices[size_t(g.indices[t * 3 + 2])];
        if (std::fabs(Vector3::Cross(b - a, c - a).normalized().y) < minUp) continue;
        tris_.insert(tris_.end(), {a, b, c});
        for (Vector3 v : {a, b, c}) {
            minX_ = std::min(minX_, v.x), minZ_ = std::min(minZ_, v.z);
            maxX = std::max(maxX, v.x), maxZ = std::max(maxZ, v.z);
        }
    }
    // About a thousand cells over the floor, none smaller than a metre; a floor reaching to
    // infinity (a transform overflowed) has no cells to count.
    float extent = std::max(maxX - minX_, maxZ - minZ_);
    if (!std::isfinite(extent)) tris_.clear();
    if (tris_.empty()) return;
    cell_ = std::max(1.f, extent / 32.f);
    nx_ = int((maxX - minX_) / cell_) + 1;
    nz_ = int((maxZ - minZ_) / cell_) + 1;
    cells_.assign(size_t(nx_) * size_t(nz_), {});
    for (int t = 0; t < int(tris_.size() / 3); ++t) {
        const Vector3* v = &tris_[size_t(t) * 3];
        int x0 = CellX(std::min({v[0].x, v[1].x, v[2].x})), x1 = CellX(std::max({v[0].x, v[1].x, v[2].x}));
        int z0 = CellZ(std::min({v[0].z, v[1].z, v[2].z})), z1 = CellZ(std::max({v[0].z, v[1].z, v[2].z}));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cells_[size_t(z) * size_t(nx_) + size_t(x)].push_back(t);
    }
}

namespace {
// Clamped before it becomes a whole number, so that a point far off the floor (or not a number)
// falls in an edge cell.
int Cell(float at, int cells) {
    if (!(at > 0)) return 0;
    return at >= float(cells - 1) ? cells - 1 : int(at);
}
}  // namespace

int GroundGrid::CellX(float x) const { return Cell((x - minX_) / cell_, nx_); }
int GroundGrid::CellZ(float z) const { return Cell((z - minZ_) / cell_, nz_); }

bool GroundGrid::Height(float x, float z, float lo, float hi, float near, float& out) const {
    if (cells_.empty()) return false;
    const auto& list = cells_[size_t(CellZ(z)) * size_t(nx_) + size_t(CellX(x))];
    bool found = false;
    for (int t : list) {
        const Vector3* v = &tris_[size_t(t) * 3];
        float d = (v[1].z - v[2].z) * (v[0].x - v[2].x) + (v[2].x - v[1].x) * (v[0].z - v[2].z);
        if (std::fabs(d) < 1e-12f) continue;
        float a = ((v[1].z - v[2].z) * (x - v[2].x) + (v[2].x - v[1].x) * (z - v[2].z)) / d;
        float b = ((v[2].z - v[0].z) * (x - v[2].x) + (v[0].x - v[2].x) * (z - v[2].z)) / d;
        float c = 1 - a - b;
        const float eps = -1e-4f;
        if (a < eps || b < eps || c < eps) continue;
        float h = a * v[0].y + b * v[1].y + c * v[2].y;
        if (h < lo || h > hi) continue;
        if (!found || std::fabs(h - near) < std::fabs(out - near)) out = h;
        found = true;
    }
    return found;
}

}  // namespace kokoro::nav
