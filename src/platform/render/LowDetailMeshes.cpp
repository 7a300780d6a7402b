// Coarse capsule, sphere and cylinder, the same shapes and sizes as the primitives.
#include "platform/render/LowDetailMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/core/Primitives.h"
#include "platform/data/Model.h"

namespace kokoro {
namespace {

// Derives cheaper or finer meshes from existing ones and keeps the results in function-local
// statics, so callers borrow the pointers and must not free them. LowDetail swaps three primitives
// for 12-sided copies, which Revolve and Cap build from rings and discs before FixWinding turns
// the triangles outward. FineDetail subdivides a mesh, and ShadowCaster merges a skinned mesh's
// nearby vertices. A ShadowCaster result lasts only until a different mesh is found at the same
// address.
struct Ring {
    float radius, y;
    Vector3 normalXZY;  // (radial, up) part of the normal: x radial, y up
};

// Rings from the bottom up, each `segments` around Y; triangles wound outward to match the
// primitives, checked against the normals rather than trusted.
void Revolve(Mesh& m, const std::vector<Ring>& rings, int segments) {
    // Indices start from here, so the rings can be appended to a mesh that already has vertices.
    uint32_t base = uint32_t(m.positions.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({r.radius * c, r.y, r.radius * sn});
            m.normals.push_back(Vector3(r.normalXZY.x * c, r.normalXZY.y, r.normalXZY.x * sn).normalized());
        }
    // Each ring repeats its first point at the end, so the last quad closes without wrapping its
    // indices; 12 segments make rows of 13.
    uint32_t row = uint32_t(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // a and b lie on the lower ring, c and d above them. With base 0, row 13, i = 1 and s
            // = 2 they are 15, 16, 28 and 29.
            uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

// A disc with its own rim vertices, because the flat normal `ny` differs from the side's radial
// one and sharing them would round the edge. The fan is wound the same way for top and bottom, so
// FixWinding must run afterwards.
void Cap(Mesh& m, float y, float radius, int segments, float ny) {
    uint32_t centre = uint32_t(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * float(s) / float(segments);
        m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, ny, 0});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s)});
}

void FixWinding(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // The cross product gives the side the triangle faces; if it opposes the summed vertex
        // normals, swapping two corners turns it round.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Gives steps + 1 rings of a ball of radius 0.5, from low to high for either half, as Revolve
// expects. With 3 steps the top half has angles 0, 30, 60 and 90 degrees.
std::vector<Ring> Hemisphere(float centreY, int steps, bool top) {
    std::vector<Ring> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps) * (Mathf::PI / 2);
        float phi = top ? t : -(Mathf::PI / 2) + t;  // bottom: from the pole up to the equator
        out.push_back({0.5f * std::cos(phi), centreY + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi), 0}});
    }
    return out;
}

Mesh MakeSphere() {
    Mesh m;
    std::vector<Ring> rings = Hemisphere(0, 4, false);
    auto up = Hemisphere(0, 4, true);
    // The lower half already ends on the equator, so the upper half's first ring is skipped: 5 + 4
    // = 9 rings.
    rings.insert(rings.end(), up.begin() + 1, up.end());
    Revolve(m, rings, 12);
    FixWinding(m);
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    std::vector<Ring> rings = Hemisphere(-0.5f, 3, false);
    auto up = Hemisphere(0.5f, 3, true);
    // Both equators stay, since they lie at -0.5 and 0.5; the quads between them form the straight
    // side.
    rings.insert(rings.end(), up.begin(), up.end());
    Revolve(m, rings, 12);
    FixWinding(m);
    return m;
}

Mesh MakeCylinder() {
    Mesh m;
    Revolve(m, {{0.5f, -1, {1, 0, 0}}, {0.5f, 1, {1, 0, 0}}}, 12);
    Cap(m, 1, 0.5f, 12, 1);
    Cap(m, -1, 0.5f, 12, -1);
    FixWinding(m);
    return m;
}

}  // namespace

// Matches by address, not by shape: a mesh other than these three primitives comes back unchanged,
// and null gives null.
const Mesh* LowDetail(const Mesh* full) {
    static const Mesh* capsule = Primitives::Get("capsule");
    static const Mesh* sphere = Primitives::Get("sphere");
    static const Mesh* cylinder = Primitives::Get("cylinder");
    static const Mesh lowCapsule = MakeCapsule(), lowSphere = MakeSphere(), lowCylinder = MakeCylinder();
    if (full == nullptr) return nullptr;
    if (full == capsule) return &lowCapsule;
    if (full == sphere) return &lowSphere;
    if (full == cylinder) return &lowCylinder;
    return full;
}

// Splits each triangle into four, twice, so one becomes 16. The new points lie on the flat faces,
// so the shape stays the same and only the vertices get denser. The source must not be null, and
// its copy is built once per address.
const Mesh* FineDetail(const Mesh* full) {
    static std::map<const Mesh*, std::unique_ptr<Mesh>> fine;
    auto& slot = fine[full];
    if (slot) return slot.get();
    Mesh m = *full;
    for (int level = 0; level < 2; ++level) {
        Mesh next;
        auto add = [&](Vector3 p, Vector3 n) {
            next.positions.push_back(p);
            next.normals.push_back(n.normalized());
            return uint32_t(next.positions.size() - 1);
        };
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
            uint32_t c[3], mid[3];
            for (int k = 0; k < 3; ++k) c[k] = add(m.positions[i[k]], m.normals[i[k]]);
            for (int k = 0; k < 3; ++k) {
                // mid[k] lies between corners k and k + 1, which the index list below relies on.
                // The two normals are only summed because `add` normalizes them.
                uint32_t a = i[k], b = i[(k + 1) % 3];
                mid[k] = add((m.positions[a] + m.positions[b]) * 0.5f, m.normals[a] + m.normals[b]);
            }
            // The corner triangles and the middle one keep the parent's winding.
            next.indices.insert(next.indices.end(), {c[0], mid[0], mid[2], mid[0], c[1], mid[1], mid[2], mid[1], c[2],
                                                     mid[0], mid[1], mid[2]});
        }
        m = std::move(next);
    }
    slot = std::make_unique<Mesh>(std::move(m));
    return slot.get();
}

namespace {

// The skin's vertices merged within cells of `cell` metres, never across bones (so a limb that
// swings keeps its own outline) and, for a copy that is seen (`seen`), never across colours,
// with the merged vertex's normal the mean of its cell's. Made once per mesh and kind.
const SkinnedMesh* Merged(const SkinnedMesh* full, float cell, bool seen) {
    if (full == nullptr) return nullptr;
    // Models can be dropped from the asset cache and others read in at the same address: a
    // copy is kept with the serial of the mesh it was made from, and made again for any other.
    struct Kept {
        uint64_t serial = 0;
        std::unique_ptr<SkinnedMesh> copy;
    };
    static std::mutex lock;
    static std::map<std::pair<const SkinnedMesh*, bool>, Kept> copies;
    std::lock_guard<std::mutex> hold(lock);
    const Mesh& m = full->mesh;
    Kept& kept = copies[{full, seen}];
    if (kept.copy && kept.serial == full->serial) return kept.copy.get();
    kept = Kept{full->serial, nullptr};
    const size_t n = m.positions.size();
    // A cell of the rest pose, the bone that holds its vertices most and, when seen, the colour.
    auto keyOf = [&](size_t i) {
        const auto& w = full->weights[i];
        int bone = int(std::max_element(w.begin(), w.end()) - w.begin());
        const Vector3& p = m.positions[i];
        auto at = [cell](float v) { return int64_t(std::floor(v / cell)) & 0xfffff; };
        uint64_t place = uint64_t(at(p.x)) << 44 | uint64_t(at(p.y)) << 24 | uint64_t(at(p.z)) << 4 |
                         uint64_t(full->joints[i][size_t(bone)] & 0xf);
        uint32_t colour = 0;
        if (seen) {
            const Color& c = full->colors[i];
            auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            colour = byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
        }
        return std::make_pair(place, colour);
    };
    std::map<std::pair<uint64_t, uint32_t>, uint32_t> clusterOf;
    std::vector<uint32_t> cluster(n);
    std::vector<Vector3> sum, normals;
    std::vector<int> count;
    for (size_t i = 0; i < n; ++i) {
        auto [it, fresh] = clusterOf.emplace(keyOf(i), uint32_t(sum.size()));
        if (fresh) {
            sum.push_back({0, 0, 0});
            normals.push_back({0, 0, 0});
            count.push_back(0);
        }
        cluster[i] = it->second;
        sum[it->second] = sum[it->second] + m.positions[i];
        normals[it->second] = normals[it->second] + m.normals[i];
        count[it->second]++;
    }
    // Each merged vertex stands where its cell's vertices stand on average, and is carried
    // as the one of them nearest that spot.
    const size_t k = sum.size();
    std::vector<size_t> pick(k, n);
    std::vector<float> best(k, 0);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = cluster[i];
        Vector3 mean = sum[c] / float(count[c]);
        float d = (m.positions[i] - mean).sqrMagnitude();
        if (pick[c] == n || d < best[c]) {
            pick[c] = i;
            best[c] = d;
        }
    }
    auto out = std::make_unique<SkinnedMesh>();
    out->name = full->name;
    for (size_t c = 0; c < k; ++c) {
        size_t i = pick[c];
        out->mesh.positions.push_back(sum[c] / float(count[c]));
        Vector3 normal = normals[c];
        out->mesh.normals.push_back(seen && normal.sqrMagnitude() > 1e-12f ? normal.normalized() : m.normals[i]);
        out->colors.push_back(full->colors[i]);
        out->joints.push_back(full->joints[i]);
        out->weights.push_back(full->weights[i]);
    }
    // Triangles whose corners fell into one cell are gone; those left twice are kept once.
    std::vector<std::array<uint32_t, 3>> left;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = cluster[m.indices[t]], b = cluster[m.indices[t + 1]], c = cluster[m.indices[t + 2]];
        if (a == b || b == c || a == c) continue;
        // Turned to start at the smallest corner, so that one triangle reads one way.
        std::array<uint32_t, 3> tri = a < b && a < c ? std::array{a, b, c}
                                      : b < c        ? std::array{b, c, a}
                                                     : std::array{c, a, b};
        left.push_back(tri);
    }
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    for (const auto& tri : left) out->mesh.indices.insert(out->mesh.indices.end(), tri.begin(), tri.end());
    kept.copy = std::move(out);
    return kept.copy.get();
}

}  // namespace

const SkinnedMesh* ShadowCaster(const SkinnedMesh* full) { return Merged(full, kCasterCell, false); }

const SkinnedMesh* DistantCopy(const SkinnedMesh* full) { return Merged(full, kDistantCell, true); }

}  // namespace kokoro
