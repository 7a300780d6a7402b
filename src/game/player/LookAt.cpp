// Turns an object to face a target.
#include "game/player/LookAt.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace kokoro {

namespace {
bool BitsEqual(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool BitsEqual(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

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
