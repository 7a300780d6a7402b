// Coarse capsule, sphere and cylinder, the same shapes and sizes as the primitives.
#include "platform/render/LowDetailMeshes.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Primitives.h"

namespace kokoro {
namespace {

struct Ring {
    float radius, y;
    Vector3 normalXZY;  // (radial, up) part of the normal: x radial, y up
};

// Rings from the bottom up, each `segments` around Y; triangles wound outward to match the
// primitives, checked against the normals rather than trusted.
void Revolve(Mesh& m, const std::vector<Ring>& rings, int segments) {
    uint32_t base = uint32_t(m.positions.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({r.radius * c, r.y, r.radius * sn});
            m.normals.push_back(Vector3(r.normalXZY.x * c, r.normalXZY.y, r.normalXZY.x * sn).normalized());
        }
    uint32_t row = uint32_t(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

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
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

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
    rings.insert(rings.end(), up.begin() + 1, up.end());
    Revolve(m, rings, 12);
    FixWinding(m);
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    std::vector<Ring> rings = Hemisphere(-0.5f, 3, false);
    auto up = Hemisphere(0.5f, 3, true);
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

}  // namespace kokoro
