// Where the sky shows: the screen cut into convex pieces around the faces that cover it.
#include "platform/render/SkyCover.h"

#include <algorithm>
#include <cmath>

namespace kokoro {
namespace {

using Polygon = std::vector<glm::vec2>;

float Area(const Polygon& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const glm::vec2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// The part of a convex polygon where dot(n, p) >= c.
Polygon Keep(const Polygon& in, glm::vec2 n, float c) {
    Polygon out;
    for (size_t i = 0, k = in.size(); i < k; ++i) {
        const glm::vec2 &a = in[i], &b = in[(i + 1) % k];
        float da = glm::dot(n, a) - c, db = glm::dot(n, b) - c;
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// A polygon in clip space cut where its points leave the depth range: -w <= z <= w.
std::vector<glm::vec4> KeepInDepth(const std::vector<glm::vec4>& in, float side) {
    std::vector<glm::vec4> out;
    auto d = [&](const glm::vec4& p) { return p.w + side * p.z; };
    for (size_t i = 0, k = in.size(); i < k; ++i) {
        const glm::vec4 &a = in[i], &b = in[(i + 1) % k];
        float da = d(a), db = d(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

}  // namespace

SkyCover::SkyCover(const glm::mat4& viewProjection, int width, int height)
    : viewProjection_(viewProjection), width_(float(width)), height_(float(height)) {}

void SkyCover::AddFace(const glm::vec3* corners, int count) {
    std::vector<glm::vec4> clip;
    for (int i = 0; i < count; ++i) clip.push_back(viewProjection_ * glm::vec4(corners[i], 1));
    clip = KeepInDepth(KeepInDepth(clip, 1), -1);
    if (clip.size() < 3) return;
    Face f;
    for (const glm::vec4& c : clip) {
        if (c.w <= 1e-6f) return;  // on the lens: nothing sure to say of it
        f.points.push_back({(c.x / c.w * 0.5f + 0.5f) * width_, (c.y / c.w * 0.5f + 0.5f) * height_});
    }
    f.area = Area(f.points);
    if (f.area < 0) {
        std::reverse(f.points.begin(), f.points.end());
        f.area = -f.area;
    }
    if (f.area < kSmallestFace) return;
    faces_.push_back(std::move(f));
}

void SkyCover::Triangles(std::vector<float>& out) {
    out.clear();
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) { return a.area > b.area; });
    if (faces_.size() > size_t(kMostFaces)) faces_.resize(size_t(kMostFaces));
    std::vector<Polygon> pieces{{{0, 0}, {width_, 0}, {width_, height_}, {0, height_}}}, next;
    for (const Face& f : faces_) {
        glm::vec2 lo = f.points[0], hi = f.points[0];
        for (const glm::vec2& p : f.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        next.clear();
        for (Polygon& piece : pieces) {
            glm::vec2 plo = piece[0], phi = piece[0];
            for (const glm::vec2& p : piece) {
                plo = glm::min(plo, p);
                phi = glm::max(phi, p);
            }
            if (phi.x <= lo.x || phi.y <= lo.y || plo.x >= hi.x || plo.y >= hi.y) {
                next.push_back(std::move(piece));
                continue;
            }
            // What lies outside each edge (of the face taken in by the margin) is a piece of its
            // own; what lies inside every edge is covered.
            Polygon rest = std::move(piece);
            for (size_t i = 0, n = f.points.size(); i < n && rest.size() >= 3; ++i) {
                glm::vec2 a = f.points[i], e = f.points[(i + 1) % n] - a;
                float len = glm::length(e);
                if (len < 1e-4f) continue;
                glm::vec2 inward = glm::vec2(-e.y, e.x) / len;
                float c = glm::dot(inward, a) + kMargin;
                Polygon outside = Keep(rest, -inward, -c);
                if (outside.size() >= 3 && Area(outside) > 0) next.push_back(std::move(outside));
                rest = Keep(rest, inward, c);
            }
        }
        pieces.swap(next);
        if (pieces.size() > size_t(kMostPieces)) break;  // the rest of the faces leave the sky whole
    }
    for (const Polygon& p : pieces)
        for (size_t i = 1; i + 1 < p.size(); ++i)
            for (const glm::vec2& v : {p[0], p[i], p[i + 1]}) {
                out.push_back(v.x / width_ * 2 - 1);
                out.push_back(v.y / height_ * 2 - 1);
            }
}

}  // namespace kokoro
