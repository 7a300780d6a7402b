// Names over the students near the player.
#include "game/students/StudentNameLabel.h"

#include "game/students/StudentChat.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace kokoro {

namespace {
const char* const kRivalName = "Rival1";
// Pointing in at her name from both sides; the labels' font has them.
const char* const kRivalOpen = "\u00BB ";
const char* const kRivalClose = " \u00AB";
// How much nearer the camera than the player a named student may stand (beside her, a little back).
constexpr float kNearerThanHer = 0.5f;
}  // namespace

void StudentNameLabel::Start() {
    _player = scene().FindWithTag("Player");
    label_ = GetComponent<PromptLabel>();
    Ref<PromptLabel> label = label_;
    std::string name = StudentDisplayName(*_student);
    if (_student->name == kRivalName) {
        label->text = kRivalOpen + name + kRivalClose;
        label->color = rivalColor;
        label->background = rivalBackground;
    } else {
        label->text = name;
    }
}

bool StudentNameLabel::Shown() const {
    if (!_student->CompareTag("Studant")) return false;  // a body has no name over it
    Vector3 at = _student->transform().position();
    if (!(Vector3::Distance(at, _player->transform().position()) < Distance)) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 anchor = transform().position() + label_->offset;
    Vector3 p = cam->WorldToScreenPoint(anchor);
    if (!(p.z > cam->nearClipPlane) || p.x < 0 || p.y < 0 || p.x > float(cam->pixelWidth()) ||
        p.y > float(cam->pixelHeight()))
        return false;
    Vector3 eye = cam->transform().position();
    // A student between the camera and the player fills the foreground: her name would cover
    // the view, so only those seen no nearer than the player are named.
    auto flat = [&](Vector3 v) { return Vector2{v.x - eye.x, v.z - eye.z}.magnitude(); };
    if (flat(at) < flat(_player->transform().position()) - kNearerThanHer) return false;
    Vector3 toLabel = anchor - eye;
    return !Physics::Raycast(eye, toLabel, toLabel.magnitude(), _wallLayer);
}

void StudentNameLabel::LateUpdate() { label_->enabled = Shown(); }

void StudentNameLabel::Describe(Schema<StudentNameLabel>& s) {
    s.Field("_student", &StudentNameLabel::_student)
        .Field("_player", &StudentNameLabel::_player)
        .Field("Distance", &StudentNameLabel::Distance)
        .Field("_wallLayer", &StudentNameLabel::_wallLayer)
        .Field("rivalColor", &StudentNameLabel::rivalColor)
        .Field("rivalBackground", &StudentNameLabel::rivalBackground);
}

}  // namespace kokoro
