// Vector, rotation and scalar helpers behind Math.h.
#include "platform/core/Math.h"

#include <algorithm>

namespace kokoro {

// Computes vector, quaternion and scalar steps without keeping state; SmoothDamp's velocity lives
// with the caller between calls. Angles are degrees at the interface and radians inside. The
// larger operations build on the smaller: LookRotation makes three axes for FromBasis,
// RotateTowards measures with Angle and turns with Slerp, and SmoothDampAngle unwraps its target
// with DeltaAngle before using SmoothDamp. Short vectors, near-equal rotations and rounding past
// the range of acos or asin get their own branches, which keep NaN out of the results.
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0) return target;
    return current + d / m * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; hence
    // the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.f, 1.f)) * kRad2Deg;
}

// The normal need not have unit length, since the division by its squared length makes up for it:
// v = (1, 2, 3) with n = (0, 2, 0) gives 4 / 4 = 1 and so (1, 0, 3).
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) {
    float s = n.sqrMagnitude();
    if (s < 1e-15f) return v;
    return v - n * (Dot(v, n) / s);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// Applied to a vector, this turns about z first, then x, then y. eulerAngles takes rotations apart
// in the same order, so the two must change together.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

// Short form of q · v · q⁻¹ that holds only for a unit quaternion; any other length distorts the
// result.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Columns r, u, f of a rotation matrix, as a unit quaternion. One square root and one division
// per branch, and one more of each for the normalisation: every character's look and every walking
// agent's heading come through here each frame.
static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch first finds the component that is sure to be large, as s / 4, and divides by s
    // for the others, so the divisor stays away from zero. The identity has trace 3, giving s = 4
    // and w = 1; a half turn about y has trace -1 and takes the m11 branch with s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.f) * 2, k = 1.f / s;
        q = {(m21 - m12) * k, (m02 - m20) * k, (m10 - m01) * k, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2, k = 1.f / s;
        q = {0.25f * s, (m01 + m10) * k, (m02 + m20) * k, (m21 - m12) * k};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2, k = 1.f / s;
        q = {(m01 + m10) * k, 0.25f * s, (m12 + m21) * k, (m02 - m20) * k};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2, k = 1.f / s;
        q = {(m02 + m20) * k, (m12 + m21) * k, 0.25f * s, (m10 - m01) * k};
    }
    float m = std::sqrt(Quaternion::Dot(q, q));
    if (m < 1e-12f) return Quaternion::identity();
    float k = 1.f / m;
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}

// A length-normalised copy, or zero when it is as short as Vector3::normalized finds too short.
static Vector3 UnitOrZero(Vector3 v, float sqrMagnitude) {
    float m = std::sqrt(sqrMagnitude);
    return m > 1e-5f ? v * (1.f / m) : Vector3::zero();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = UnitOrZero(forward, forward.sqrMagnitude());
    if (f.sqrMagnitude() < 1e-10f) return identity();
    // `up` need be neither unit length nor at right angles to `forward`: the right axis is
    // normalised below, and the true up is then rebuilt from the other two.
    Vector3 r = Vector3::Cross(up, f);
    float rr = r.sqrMagnitude();
    if (rr < 1e-10f) {
        // Looking straight along `up`: any right vector will do; keep it stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
        rr = r.sqrMagnitude();
        if (rr < 1e-10f) r = Vector3::right(), rr = 1;
    }
    r = UnitOrZero(r, rr);
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees of turn sin(th) is too near zero to divide by, so a straight blend
    // stands in. This also keeps a dot product rounded above 1 away from acos.
    if (d > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

// Slerp without the trigonometry for rotations within about 52 degrees of each other (dot at least
// 0.9). The path and both ends match Slerp's; only the pace between them differs slightly. Wider
// gaps go to Slerp itself.
Quaternion Quaternion::BlendClose(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (std::fabs(d) < 0.9f) return Slerp(a, b, t);
    t = Mathf::Clamp01(t);
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // Turns under about 0.16 degrees count as zero, which RotateTowards relies on to finish
    // exactly on its target and to avoid dividing by zero.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix terms for R = Ry · Rx · Rz.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-m12, -1.f, 1.f);
    float ex, ey, ez;
    // Near x = ±90 degrees the y and z turns share one axis and cannot be told apart, so the other
    // branch gives the whole turn to y and sets z to 0.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto wrap = [](float deg) {
        float r = Mathf::Repeat(deg, 360.f);
        // A tiny negative angle wraps to just under 360, or rounds to it; report 0 instead.
        return r >= 360.f - 1e-4f ? 0.f : r;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

namespace Mathf {

float Repeat(float t, float length) {
    // floor rounds downwards, so negatives wrap too: -30 with length 360 gives 330. Because of
    // rounding the result can equal `length` itself.
    float r = t - std::floor(t / length) * length;
    return Clamp(r, 0.f, length);
}

// The shortest signed turn, above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it
// is -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// A critically damped spring, with `e` approximating exp(-x). From 0 to 10 at rest, with
// smoothTime 1, dt 0.5 and no speed limit: omega = 2, x = 1, e ≈ 0.368, c = k = -10, so the result
// is 10 - 20 · 0.368 ≈ 2.63 and the velocity about 7.37. Pass the same velocity variable back on
// each call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    if (dt <= 0) return current;
    float T = std::max(0.0001f, smoothTime);
    float omega = 2.f / T;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float c = current - target;
    float original = target;
    float maxChange = maxSpeed * T;
    // Limits speed by pulling the target nearer; `original` keeps the real one for the overshoot
    // test.
    c = Clamp(c, -maxChange, maxChange);
    target = current - c;
    float k = (velocity + omega * c) * dt;
    velocity = (velocity - omega * k) * e;
    float result = target + (c + k) * e;
    // True when the step passed the real target from either side; it then stops there, with the
    // velocity cleared so the next call does not swing on.
    if ((original - current > 0) == (result > original)) {
        result = original;
        velocity = 0;
    }
    return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, dt);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // Going from 350 to 10 aims at 370, so the result may leave the range 0 to 360; it is not
    // wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, dt);
}

}  // namespace Mathf
}  // namespace kokoro
