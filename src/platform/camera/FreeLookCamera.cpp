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
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace kokoro {

namespace {
constexpr float kPivotReach = 0.5f;     // metres between her line and the look point, at most
constexpr float kRiseStep = 5;          // degrees between the pitches tried when rising
constexpr int kRiseRefinements = 6;     // halvings of the last step (under a tenth of a degree)
constexpr float kRiseAimSpan = 30;      // degrees of rise over which the aim moves onto her line
constexpr float kRiseSettled = 0.05f;   // degrees from where it is going at which it is there
}  // namespace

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

int FreeLookCamera::CollideMask() const {
    if (m_CollideAgainst.empty()) return LayerMask::Everything;
    int mask = 0;
    for (const std::string& name : m_CollideAgainst) {
        int layer = LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

float FreeLookCamera::LensRadius() const {
    float fov = std::clamp(m_Lens.FieldOfView, 1.f, 179.f);
    float aspect = float(std::max(1, Screen::width())) / float(std::max(1, Screen::height()));
    float halfHeight = std::max(m_Lens.NearClipPlane, 0.f) * std::tan(fov * kDeg2Rad * 0.5f);
    return std::max(m_CameraRadius, halfHeight * std::sqrt(1 + aspect * aspect));
}

bool FreeLookCamera::InFollow(const GameObject& go) const {
    const Transform* follow = m_Follow.get();
    return follow && (&go.transform() == follow || go.transform().IsChildOf(*follow));
}

bool FreeLookCamera::Fades(const GameObject& go) const {
    if (InFollow(go)) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (const std::string& tag : m_FadeTags)
            if (o.CompareTag(tag)) return true;
        for (const std::string& name : m_FadeLayers)
            if (o.layer == LayerMask::NameToLayer(name)) return true;
    }
    return false;
}

bool FreeLookCamera::Pushes(const Collider& c) const {
    const GameObject& go = c.gameObject();
    if (!m_IgnoreTag.empty() && go.CompareTag(m_IgnoreTag)) return false;
    return !InFollow(go) && !Fades(go);
}

float FreeLookCamera::ClearDistance(Vector3 from, Vector3 dir, float full) const {
    RaycastHit hit;
    auto pushes = [this](const Collider& c) { return Pushes(c); };
    if (!Physics::SphereCast(from, LensRadius(), dir, full, CollideMask(), hit, pushes)) return full;
    // Where the ball first touches, less a hair so that it does not rest on the surface.
    return std::clamp(hit.distance - 0.01f, 0.f, full);
}

Vector3 FreeLookCamera::Pivot(Vector3 look) const {
    if (!m_Follow) return look;
    Vector3 f = m_Follow->position();
    Vector3 p{f.x, look.y, f.z};
    // A rig that looks at something away from her starts from what it looks at.
    return Vector3::Distance(p, look) <= kPivotReach ? p : look;
}

float FreeLookCamera::Needed(Vector3 pivot, Vector3 look, Vector3 dir, float full) const {
    float minimum = std::max(m_MinDistance, 0.f);
    if (!(minimum > 0)) return 0;
    // Out along `dir` from the pivot to where the camera is `minimum` from the look point.
    Vector3 v = look - pivot;
    float b = Vector3::Dot(dir, v);
    float r = b + std::sqrt(std::max(0.f, b * b - v.sqrMagnitude() + minimum * minimum));
    return std::min(r, full);
}

float FreeLookCamera::RisePitch(Vector3 pivot, Vector3 look, Vector3 flat, float orbitPitch, float full) const {
    // How much room the lens has beyond the minimum at a pitch (below 0: too little).
    auto spare = [&](float pitch) {
        float r = pitch * kDeg2Rad;
        Vector3 dir = flat * std::cos(r) + Vector3::up() * std::sin(r);
        return ClearDistance(pivot, dir, full) - Needed(pivot, look, dir, full);
    };
    float limit = std::max(orbitPitch, std::min(m_RiseLimit, 89.f));
    float low = orbitPitch, best = orbitPitch, bestSpare = spare(orbitPitch);
    // Up in steps until the lens clears, then narrowed down between the last two steps, so the
    // camera climbs smoothly as she backs into a wall rather than jumping a step at a time.
    for (float pitch = std::min(orbitPitch + kRiseStep, limit); pitch > low; pitch = std::min(pitch + kRiseStep, limit)) {
        float room = spare(pitch);
        if (room >= 0) {
            float high = pitch;
            for (int i = 0; i < kRiseRefinements; ++i) {
                float mid = (low + high) * 0.5f;
                (spare(mid) >= 0 ? high : low) = mid;
            }
            return high;
        }
        if (room > bestSpare) {
            best = pitch;
            bestSpare = room;
        }
        low = pitch;
    }
    return best;  // no room anywhere: the clearest way, and she fades if it is close
}

float FreeLookCamera::FadedAlphaNear(const Collider& c, Vector3 camera) const {
    float faded = Mathf::Clamp01(m_FadedAlpha);
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c);
    if (!capsule || !(m_NearFadeSpan > 0)) return faded;
    // The capsule's core segment and radius in the world, with the object's scale.
    const Transform& t = c.transform();
    Vector3 s = t.lossyScale();
    int axis = std::clamp(capsule->direction, 0, 2);
    float along = std::fabs(axis == 0 ? s.x : axis == 1 ? s.y : s.z);
    float across = axis == 0   ? std::max(std::fabs(s.y), std::fabs(s.z))
                   : axis == 1 ? std::max(std::fabs(s.x), std::fabs(s.z))
                               : std::max(std::fabs(s.x), std::fabs(s.y));
    float radius = capsule->radius * across;
    float half = std::max(0.f, capsule->height * along * 0.5f - radius);
    Vector3 up = axis == 0 ? t.right() : axis == 1 ? t.up() : t.forward();
    Vector3 mid = t.TransformPoint(c.center);
    Vector3 a = mid - up * half, b = mid + up * half;
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float k = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(camera - a, ab) / len2) : 0.f;
    float gap = Vector3::Distance(camera, a + ab * k) - radius - LensRadius();
    return faded * Mathf::Clamp01(gap / m_NearFadeSpan);
}

void FreeLookCamera::UpdateFades(Vector3 look, Vector3 camera, float dt) {
    // Everything that stands in the lens's way now, by its whole person (or body), with how
    // opaque each is drawn: the least any of her parts in the way allows.
    std::vector<std::pair<Renderer*, float>> inWay;
    auto add = [&](Renderer* r, float alpha) {
        auto it = std::find_if(inWay.begin(), inWay.end(), [r](const auto& w) { return w.first == r; });
        if (it == inWay.end()) inWay.push_back({r, alpha});
        else it->second = std::min(it->second, alpha);
    };
    Vector3 d = camera - look;
    float dist = d.magnitude();
    std::vector<RaycastHit> hits;
    if (dist > 1e-4f) Physics::SphereCastAll(look, LensRadius(), d / dist, dist, LayerMask::Everything, hits);
    for (const RaycastHit& h : hits) {
        if (!h.gameObject || !Fades(*h.gameObject)) continue;
        float alpha = h.collider ? FadedAlphaNear(*h.collider, camera) : Mathf::Clamp01(m_FadedAlpha);
        Transform* root = &h.gameObject->transform();
        while (root->parent() && Fades(root->parent()->gameObject())) root = root->parent();
        for (Renderer* r : root->gameObject().GetComponentsInChildren<Renderer>(true)) add(r, alpha);
    }
    if (m_Follow && dist < m_CloseFadeDistance) {
        // Closer still, she would fill the view: she thins on to nothing by half that distance.
        float half = m_CloseFadeDistance * 0.5f;
        float alpha = Mathf::Clamp01(m_FadedAlpha) * Mathf::Clamp01((dist - half) / half);
        for (Renderer* r : m_Follow->gameObject().GetComponentsInChildren<Renderer>(true)) add(r, alpha);
    }
    for (const auto& w : inWay)
        if (std::find(faded_.begin(), faded_.end(), w.first) == faded_.end()) faded_.push_back(w.first);
    float step = m_FadeTime > 0 ? dt * (1 - m_FadedAlpha) / m_FadeTime : 1.f;
    for (Renderer* r : faded_) {
        auto it = std::find_if(inWay.begin(), inWay.end(), [r](const auto& w) { return w.first == r; });
        float target = it != inWay.end() ? it->second : 1.f;
        r->fadeAlpha = Mathf::MoveTowards(r->fadeAlpha, target, step);
    }
    std::erase_if(faded_, [](Renderer* r) { return r->fadeAlpha >= 1; });
    fadedRenderers = int(faded_.size());
}

void FreeLookCamera::Apply(float dt) {
    Camera* cam = DrivenCamera();
    if (!cam) return;
    cam->fieldOfView = m_Lens.FieldOfView;
    cam->nearClipPlane = m_Lens.NearClipPlane;
    cam->farClipPlane = m_Lens.FarClipPlane;
    Vector3 look = m_LookAt ? m_LookAt->position() : m_Follow->position();
    Vector3 pivot = Pivot(look);
    Vector3 out = DesiredPosition() - pivot;
    float full = out.magnitude();
    Vector3 orbitDir = full > 1e-4f ? out / full : Vector3::back();
    float clear = full > 1e-4f ? ClearDistance(pivot, orbitDir, full) : 0.f;

    // Rising: the way out tips up in the orbit's own vertical plane, so the view keeps its
    // heading (and her controls their sense) however high the camera goes.
    Vector3 flat{orbitDir.x, 0, orbitDir.z};
    if (flat.sqrMagnitude() < 1e-8f) flat = Quaternion::Euler(0, m_XAxis.Value, 0) * Vector3::back();
    flat = flat.normalized();
    float orbitPitch = std::asin(std::clamp(orbitDir.y, -1.f, 1.f)) * kRad2Deg;
    float minimum = std::max(m_MinDistance, 0.f);
    auto along = [&](float pitch) {
        float r = pitch * kDeg2Rad;
        return flat * std::cos(r) + Vector3::up() * std::sin(r);
    };
    float wanted = 0;  // how far above its orbit's line the camera must stand now
    if (minimum > 0 && clear < Needed(pivot, look, orbitDir, full))
        wanted = RisePitch(pivot, look, flat, orbitPitch, full) - orbitPitch;
    // Up at once, as a wall comes close; back down smoothly, never into a place closer than the
    // minimum on the way.
    if (!placed_ || wanted >= riseAngle) {
        riseAngle = wanted;
        riseVelocity_ = 0;
    } else {
        float eased = std::max(
            wanted, Mathf::SmoothDamp(riseAngle, wanted, riseVelocity_, m_EaseOutTime, Mathf::Infinity, dt));
        Vector3 easedDir = along(orbitPitch + eased);
        if (eased > wanted && ClearDistance(pivot, easedDir, full) < Needed(pivot, look, easedDir, full)) {
            eased = wanted;
            riseVelocity_ = 0;
        }
        riseAngle = eased - wanted < kRiseSettled ? wanted : eased;
    }
    Vector3 dir = orbitDir;
    if (riseAngle > 0) {
        dir = along(orbitPitch + riseAngle);
        clear = ClearDistance(pivot, dir, full);
    }
    // In at once, so no wall is ever seen from inside; back out smoothly, but never left closer
    // than the minimum where the way is clear to it.
    if (!placed_ || clear <= reach_) {
        reach_ = clear;
        easeVelocity_ = 0;
    } else {
        reach_ = std::min(Mathf::SmoothDamp(reach_, clear, easeVelocity_, m_EaseOutTime, Mathf::Infinity, dt), clear);
        reach_ = std::max(reach_, std::min(Needed(pivot, look, dir, full), clear));
    }
    placed_ = true;
    Vector3 pos = pivot + dir * reach_;
    currentDistance = Vector3::Distance(pos, look);
    lensRadius = LensRadius();
    auto pushes = [this](const Collider& c) { return Pushes(c); };
    nearestScenery = Physics::NearestSurface(pos, kSceneryReach, CollideMask(), pushes);
    UpdateFades(look, pos, dt);
    // Risen, it aims at her own line (her facing does not swing the view) and, further up, a
    // little ahead of her.
    Vector3 aim = look;
    if (riseAngle > 0) {
        float t = Mathf::Clamp01(riseAngle / kRiseAimSpan);
        aim = Vector3::Lerp(look, pivot, t) - flat * (m_RiseLookAhead * t * t);
    }
    Transform& t = cam->transform();
    t.SetPosition(pos);
    t.LookAt(aim);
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
    float x = Mathf::DeltaAngle(0, m_XAxis.Value + (m_XAxis.m_InvertInput ? -xIn : xIn) * m_XAxis.m_MaxSpeed);
    // Not inverted, up raises the camera to the top orbit (looking down); the stored default
    // inverts it, so dragging up lowers the camera and the view looks up.
    float y = Mathf::Clamp01(m_YAxis.Value + (m_YAxis.m_InvertInput ? -yIn : yIn) * m_YAxis.m_MaxSpeed);
    // A turn that comes to no number (a speed out of all measure) is no turn: the view stays.
    if (std::isfinite(x)) m_XAxis.Value = x;
    if (std::isfinite(y)) m_YAxis.Value = y;
    Apply(dt);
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
        .Field("m_CameraRadius", &FreeLookCamera::m_CameraRadius)
        .Field("m_EaseOutTime", &FreeLookCamera::m_EaseOutTime)
        .Field("m_FadeLayers", &FreeLookCamera::m_FadeLayers)
        .Field("m_FadeTags", &FreeLookCamera::m_FadeTags)
        .Field("m_FadedAlpha", &FreeLookCamera::m_FadedAlpha)
        .Field("m_NearFadeSpan", &FreeLookCamera::m_NearFadeSpan)
        .Field("m_FadeTime", &FreeLookCamera::m_FadeTime)
        .Field("m_CloseFadeDistance", &FreeLookCamera::m_CloseFadeDistance)
        .Field("m_MinDistance", &FreeLookCamera::m_MinDistance)
        .Field("m_RiseLimit", &FreeLookCamera::m_RiseLimit)
        .Field("m_RiseLookAhead", &FreeLookCamera::m_RiseLookAhead)
        .Field("currentDistance", &FreeLookCamera::currentDistance)
        .Field("lensRadius", &FreeLookCamera::lensRadius)
        .Field("nearestScenery", &FreeLookCamera::nearestScenery)
        .Field("fadedRenderers", &FreeLookCamera::fadedRenderers)
        .Field("riseAngle", &FreeLookCamera::riseAngle);
}

}  // namespace kokoro
