// Internal to the render layer's sources (never included by game code): conversions between the
// engine's math types and GLM, which the renderer computes with.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace kokoro::rmath {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Matrix4x4 FromGlm(const glm::mat4& m) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(m), sizeof r.m);
    return r;
}
inline glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m); }

// Object to world: translation, rotation, then the object's world scale.
inline glm::mat4 ModelMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(ToGlm(t.rotation()));
    Vector3 s = t.lossyScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(ToGlm(t.position()), 1);
    return m;
}

// Screen colour to linear light, with a gamma of 2 (the shaders write back with a square root,
// which software GL does far faster than a power).
inline float Lin(float c) { return c <= 0 ? 0 : c * c; }
inline void LinearRgb(const Color& c, float* out) {
    out[0] = Lin(c.r);
    out[1] = Lin(c.g);
    out[2] = Lin(c.b);
}

}  // namespace kokoro::rmath
