// Camera projection and the list of cameras to draw.
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"

namespace kokoro {

// Works out the camera's matrices from its transform, lens fields and the Screen's size at each
// call, so a changed field counts at once. WorldToScreenPoint chains both matrices and scales the
// result to pixels. OnAttached adds the camera to its scene's RenderScene, whose list main and
// allCameras filter.
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// A screen of no height gives 1, which keeps the projection finite.
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.f; }

// Built from rotation and position alone, then inverted, so the object's scale does not stretch
// the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    glm::mat4 camToWorld = glm::mat4_cast(rmath::ToGlm(t.rotation()));
    camToWorld[3] = glm::vec4(rmath::ToGlm(t.position()), 1);
    return rmath::FromGlm(glm::inverse(camToWorld));
}

Matrix4x4 Camera::projectionMatrix() const {
    float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    float n = std::max(nearClipPlane, 1e-4f);
    // Equal planes would divide by zero in the projection, so far stays a little beyond near: near
    // 0.1 and far 0 give 0.1001.
    float f = std::max(farClipPlane, n * 1.001f);
    // With this left-handed projection clip w equals the depth in front of the camera, which
    // WorldToScreenPoint returns as z.
    return rmath::FromGlm(glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    glm::vec4 clip =
        rmath::ToGlm(projectionMatrix()) * rmath::ToGlm(worldToCameraMatrix()) * glm::vec4(rmath::ToGlm(world), 1);
    // The plain division, behind the camera too (the markers rely on the mirrored point). A
    // point exactly in the camera's plane would divide by zero: it lands far out instead.
    float w = clip.w;
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // Maps -1..1 to 0..width: on 1920 pixels, 0.5 lands at 1440.
    float x = (clip.x / w * 0.5f + 0.5f) * float(pixelWidth());
    float y = (clip.y / w * 0.5f + 0.5f) * float(pixelHeight());
    // Returns the untouched clip.w, not the nudged divisor, so z is negative behind the camera.
    return {x, y, clip.w};
}

Camera* Camera::main() {
    Scene* s = Engine::Instance().activeScene();
    if (!s) return nullptr;
    auto* rs = s->FindSystem<RenderScene>();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras) {
        const GameObject& go = c->gameObject();
        if (c->enabled && go.activeInHierarchy() && !go.destroyed() && go.CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Scene* s = Engine::Instance().activeScene();
    if (!s) return out;
    auto* rs = s->FindSystem<RenderScene>();
    if (!rs) return out;
    for (Camera* c : rs->cameras)
        if (c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().destroyed()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order of RenderScene's list.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Enum("clearFlags", &Camera::clearFlags,
              {{"Skybox", CameraClearFlags::Skybox},
               {"SolidColor", CameraClearFlags::SolidColor},
               {"Depth", CameraClearFlags::Depth},
               {"Nothing", CameraClearFlags::Nothing}})
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
}

}  // namespace kokoro
