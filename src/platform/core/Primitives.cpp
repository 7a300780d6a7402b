// Builds the primitive meshes once, on first use.
#include "platform/core/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace kokoro {

// Generates the vertices, normals and indices of six shapes and looks them up by name. The Make
// functions fill an empty mesh through AddQuad, AddRevolution or AddTriangle, and every triangle
// ends in AddTriangle, so winding is settled in one place from an outward direction. Vertices must
// be added before the triangles that index them, because AddTriangle reads their positions back.
// The bounds are recomputed from the positions on each call.
Vector3 Mesh::boundsMin() const {
    // An empty mesh gives the origin here and in boundsMax, so its box has zero size.
    if (positions.empty()) return {};
    Vector3 m = positions[0];
    for (auto& p : positions) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
    return m;
}

Vector3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    Vector3 m = positions[0];
    for (auto& p : positions) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
    return m;
}

namespace {

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return uint32_t(m.positions.size() - 1);
}

// Adds a triangle, swapping two corners if needed so that it faces along `outward`.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    Vector3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    // The plane's first triangle gives a cross product of (0, -100, 0) against an outward of +Y,
    // so b and c swap and the indices become 0, 2, 1. Callers can therefore list corners in either
    // direction.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad with corners a, b, c, d in order around it.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    uint32_t i0 = AddVertex(m, a, n), i1 = AddVertex(m, b, n), i2 = AddVertex(m, c, n), i3 = AddVertex(m, d, n);
    AddTriangle(m, i0, i1, i2, n);
    AddTriangle(m, i0, i2, i3, n);
}

Mesh MakeBox() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.f, 1.f}) {
            // The two in-plane axes follow the normal's cyclically: axis 1 with s = -1 gives n =
            // (0, -1, 0), u along Z, v along X and a face centre of (0, -0.5, 0).
            Vector3 n, u, v;
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            Vector3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return m;
}

// A surface of revolution about Y: rings from the bottom pole to the top, each ring a
// (radius, y, normal) profile point. Capsule and sphere share it.
struct ProfilePoint {
    float r, y;
    Vector2 n;  // (radial, vertical)
};

void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(m.positions.size());
    for (auto& p : profile)
        for (int s = 0; s <= segments; ++s) {
            // The loop includes s == segments, so each ring repeats its first position at the end
            // and the index code below needs no wrap-around. 24 segments make 25 vertices a ring.
            float a = 2 * Mathf::PI * float(s) / float(segments);
            float ca = std::cos(a), sa = std::sin(a);
            AddVertex(m, {p.r * ca, p.y, p.r * sa}, Vector3(p.n.x * ca, p.n.y, p.n.x * sa).normalized());
        }
    uint32_t row = uint32_t(segments + 1);
    for (uint32_t ring = 0; ring + 1 < profile.size(); ++ring)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // a and b are neighbours on one ring, c and d the same two on the next. With base 0
            // and a row of 25, ring 1 at s = 0 gives 25, 26, 50 and 51.
            uint32_t a = base + ring * row + s, b = a + 1, c = a + row, d = c + 1;
            Vector3 mid = (m.positions[a] + m.positions[d]) * 0.5f;
            Vector3 out = (m.normals[a] + m.normals[d]);
            // Opposite normals cancel and give no direction, so the quad's midpoint, taken as seen
            // from the origin, stands in.
            if (out.sqrMagnitude() < 1e-8f) out = mid;
            // Degenerate triangles at the poles are skipped.
            if ((m.positions[a] - m.positions[b]).sqrMagnitude() > 1e-12f) AddTriangle(m, a, b, c, out);
            // At the bottom pole a and b coincide and only this triangle is added; at the top pole
            // c and d do, leaving only the one above.
            if ((m.positions[c] - m.positions[d]).sqrMagnitude() > 1e-12f) AddTriangle(m, b, d, c, out);
        }
}

Mesh MakeSphere() {
    Mesh m;
    const int rings = 12;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = -Mathf::PI / 2 + Mathf::PI * float(i) / float(rings);
        float r = std::cos(t), y = std::sin(t);
        profile.push_back({0.5f * r, 0.5f * y, {r, y}});
    }
    AddRevolution(m, profile, 24);
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    const int half = 6;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere, centre at y = -0.5
        float t = -Mathf::PI / 2 + (Mathf::PI / 2) * float(i) / float(half);
        profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    // The equator appears twice, at y = -0.5 and y = +0.5, and the band between those two rings
    // becomes the straight wall.
    for (int i = 0; i <= half; ++i) {  // top hemisphere, centre at y = +0.5
        float t = (Mathf::PI / 2) * float(i) / float(half);
        profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    AddRevolution(m, profile, 24);
    return m;
}

Mesh MakeCylinder() {
    Mesh m;
    const int segments = 24;
    AddRevolution(m, {{0.5f, -1.f, {1, 0}}, {0.5f, 1.f, {1, 0}}}, segments);
    for (float s : {-1.f, 1.f}) {  // caps, with their own flat normals
        Vector3 n(0, s, 0);
        uint32_t centre = AddVertex(m, {0, s, 0}, n);
        uint32_t first = uint32_t(m.positions.size());
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * Mathf::PI * float(i) / float(segments);
            AddVertex(m, {0.5f * std::cos(a), s, 0.5f * std::sin(a)}, n);
        }
        // Both caps list the rim in the same angular order; AddTriangle swaps the top one's
        // corners and leaves the bottom one's.
        for (int i = 0; i < segments; ++i) AddTriangle(m, centre, first + i, first + i + 1, n);
    }
    return m;
}

Mesh MakePlane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::up());
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back());
    return m;
}

}  // namespace

const Mesh* Primitives::Get(std::string_view name) {
    // The first call builds all six meshes. std::less<> lets find take the string_view without
    // making a std::string.
    static const std::map<std::string, Mesh, std::less<>> meshes = {
        {"box", MakeBox()},           {"sphere", MakeSphere()}, {"capsule", MakeCapsule()},
        {"cylinder", MakeCylinder()}, {"plane", MakePlane()},   {"quad", MakeQuad()},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : &it->second;
}

}  // namespace kokoro
