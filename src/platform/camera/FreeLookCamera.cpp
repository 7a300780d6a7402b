// The orbit rig: input to axes, axes to a place on the orbits, then the camera placed there.
#include "platform/camera/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/LoadContext.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace kokoro {

Orbit FreeLookCamera::OrbitAt(float y) const {
    y = Mathf::Clamp01(y);
    const Orbit& top = m_Orbits[0];
    const Orbit& mid = m_Orbits[1];
    const Orbit& bottom = m_Orbits[2];
    if (y <= 0.5f) {
        float t = y * 2;
        return {Mathf::Lerp(bottom.m_Height, mid.m_Height, t), Mathf::Lerp(bottom.m_Radius, mid.m_Radius, t)};
    }
    float t = (y - 0.5f) * 2;
    return {Mathf::Lerp(mid.m_Height, top.m_Height, t), Mathf::Lerp(mid.m_Radius, top.m_Radius, t)};
}

Vector3 FreeLookCamera::DesiredPosition() const {
    Orbit o = OrbitAt(m_YAxis.Value);
    // At yaw 0 the camera stands behind the target (toward -Z) and looks along +Z; a larger yaw
    // swings the view toward +X, to the right.
    Vector3 offset = Quaternion::Euler(0, m_XAxis.Value, 0) * Vector3{0, o.m_Height, -o.m_Radius};
    return m_Follow->position() + offset;
}

Camera* FreeLookCamera::DrivenCamera() const {
    if (auto* own = GetComponent<Camera>()) return own;
    return Camera::main();
}

Vector3 FreeLookCamera::KeepOutOfWalls(Vector3 from, Vector3 to) const {
    Vector3 d = to - from;
    float dist = d.magnitude();
    if (dist < 1e-4f) return to;
    Vector3 dir = d / dist;
    int mask = LayerMask::Everything;
    if (!m_CollideAgainst.empty()) {
        mask = 0;
        for (const std::string& name : m_CollideAgainst) {
            int layer = LayerMask::NameToLayer(name);
            if (layer >= 0) mask |= 1 << layer;
        }
    }
    const Transform* follow = m_Follow.get();
    Vector3 origin = from;
    float travelled = 0;
    // Skip what belongs to the player (and her carried things) by casting on past it.
    for (int tries = 0; tries < 4; ++tries) {
        RaycastHit hit;
        float left = dist + m_CameraRadius - travelled;
        if (left <= 0 || !Physics::Raycast(origin, dir, left, mask, hit)) return to;
        GameObject* go = hit.gameObject;
        bool ignored = go && ((!m_IgnoreTag.empty() && go->CompareTag(m_IgnoreTag)) ||
                              (follow && (&go->transform() == follow || go->transform().IsChildOf(*follow))));
        if (!ignored) {
            float keep = std::max(travelled + hit.distance - m_CameraRadius, 0.f);
            return from + dir * std::min(keep, dist);
        }
        travelled += hit.distance + 0.01f;
        origin = from + dir * travelled;
    }
    return to;
}

void FreeLookCamera::Apply() {
    Camera* cam = DrivenCamera();
    if (!cam) return;
    cam->fieldOfView = m_Lens.FieldOfView;
    cam->nearClipPlane = m_Lens.NearClipPlane;
    cam->farClipPlane = m_Lens.FarClipPlane;
    Vector3 look = m_LookAt ? m_LookAt->position() : m_Follow->position();
    Vector3 pos = KeepOutOfWalls(look, DesiredPosition());
    Transform& t = cam->transform();
    t.SetPosition(pos);
    t.LookAt(look);
    if (&t != &transform()) {
        transform().SetPosition(pos);
        transform().SetRotation(t.rotation());
    }
}

void FreeLookCamera::LateUpdate() {
    // Real time: the pause menu slows the game to a twentieth, not the player's look.
    float dt = Time::unscaledDeltaTime();
    // A drag counts only when it began on the world, not on a widget.
    if (Input::GetKeyDown(KeyCode::Mouse0)) dragging_ = !Input::pointerOverUi();
    if (!Input::GetKey(KeyCode::Mouse0)) dragging_ = false;
    Vector2 drag = dragging_ ? Input::mouseDelta() : Vector2{};
    float width = std::max(1.f, float(Screen::width()) * kDragScreenFraction);
    Vector2 stick = Input::lookStick();
    // Both inputs in "seconds at full speed", so the maximum speeds scale (and freeze) them.
    float xIn = drag.x / width + stick.x * dt;
    float yIn = drag.y / width + stick.y * dt;
    m_XAxis.Value += (m_XAxis.m_InvertInput ? -xIn : xIn) * m_XAxis.m_MaxSpeed;
    m_XAxis.Value = Mathf::DeltaAngle(0, m_XAxis.Value);
    // Not inverted, up raises the camera to the top orbit (looking down); the stored default
    // inverts it, so dragging up lowers the camera and the view looks up.
    m_YAxis.Value += (m_YAxis.m_InvertInput ? -yIn : yIn) * m_YAxis.m_MaxSpeed;
    m_YAxis.Value = Mathf::Clamp01(m_YAxis.Value);
    Apply();
}

void FreeLookCamera::Describe(Schema<FreeLookCamera>& s) {
    s.Field("m_Follow", &FreeLookCamera::m_Follow)
        .Field("m_LookAt", &FreeLookCamera::m_LookAt)
        .Field("m_XAxis", &FreeLookCamera::m_XAxis)
        .Field("m_YAxis", &FreeLookCamera::m_YAxis)
        .Field("m_Orbits", &FreeLookCamera::m_Orbits)
        .Field("m_Lens", &FreeLookCamera::m_Lens)
        .Field("m_CollideAgainst", &FreeLookCamera::m_CollideAgainst)
        .Field("m_IgnoreTag", &FreeLookCamera::m_IgnoreTag)
        .Field("m_CameraRadius", &FreeLookCamera::m_CameraRadius);
}

}  // namespace kokoro
