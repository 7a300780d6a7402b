// Camera settings.
#include "game/player/CameraSettings.h"

#include "game/settings/GameSettings.h"
#include "platform/app/Application.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

#include <cstring>

namespace kokoro {

namespace {
bool BitsEqual(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool BitsEqual(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void Cine::Start() {
    if (!Application::isMobilePlatform() && !(_test && Application::isEditor())) {
        enabled = false;
        return;
    }
    XSensiInicial = cam->m_XAxis.m_MaxSpeed;
    YSensiInicial = cam->m_YAxis.m_MaxSpeed;
}

void Cine::Update() {
    bool free = Background->activeInHierarchy();
    cam->m_XAxis.m_MaxSpeed = free ? XSensiInicial : 0.f;
    cam->m_YAxis.m_MaxSpeed = free ? YSensiInicial : 0.f;
}

void Cine::Describe(Schema<Cine>& s) {
    s.Field("cam", &Cine::cam)
        .Field("Background", &Cine::Background)
        .Field("_test", &Cine::_test)
        .Field("XSensiInicial", &Cine::XSensiInicial)
        .Field("YSensiInicial", &Cine::YSensiInicial);
}

void FOVswitch::Start() {
    _FOV = settings.FOV.Read();
    // Without notifying: the slider's binding would store its clamped value as the player's.
    _FOVSlider->SetValueWithoutNotify(_FOV);
}

void FOVswitch::Update() { _cine->m_Lens.FieldOfView = _FOV; }

void FOVswitch::SwitchFOV(float fov) {
    _FOV = fov;
    settings.FOV.Set(fov);
}

void FOVswitch::Describe(Schema<FOVswitch>& s) {
    s.Field("_cine", &FOVswitch::_cine).Field("_FOVSlider", &FOVswitch::_FOVSlider).Field("_FOV", &FOVswitch::_FOV);
    s.Op("SwitchFOV", &FOVswitch::SwitchFOV);
}

void LookAt::Start() {
    if (!_target)
        if (Camera* main = Camera::main()) _target = &main->transform();
    drawnBy_ = GetComponent<Renderer>();
}

void LookAt::Update() {
    if (drawnBy_ && !drawnBy_->enabled && transform().childCount() == 0) return;
    FaceTarget();
}

void LookAt::FaceTarget() {
    // A target whose object is gone stops the turning.
    if (!_target || _target->gameObject().destroyed()) return;
    Transform& t = transform();
    Vector3 aim = _target->position();
    // The turn is made only from the way to the target and the parent's rotation: when both are
    // as they were at the last turn, bit for bit, and nothing has turned the object since, the
    // turn would write the same rotation again (a sign facing a camera that stands still).
    const Vector3 way = aim - t.position();
    const Transform* parent = t.parent();
    const Quaternion parentRotation = parent ? parent->rotation() : Quaternion::identity();
    if (turned_ && turnedWith_.parent == parent && BitsEqual(turnedWith_.way, way) &&
        BitsEqual(turnedWith_.parentRotation, parentRotation) && BitsEqual(turnedWith_.result, t.localRotation))
        return;
    t.LookAlong(way);
    turned_ = true;
    turnedWith_ = {way, parentRotation, parent, t.localRotation};
}

void LookAt::Describe(Schema<LookAt>& s) { s.Field("_target", &LookAt::_target); }

}  // namespace kokoro
