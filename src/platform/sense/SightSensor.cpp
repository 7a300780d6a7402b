// Seeing by distance, view cone and an unobstructed line.
#include "platform/sense/SightSensor.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {

// Each Update clears sees, then runs CanSee on the objects carrying targetTag until one passes;
// that adds to timesSeen and fires onSeen, so a target that stays in view does both on every
// update, not once per sighting. CanSee makes its cheap tests first (own hierarchy, animator bool,
// distance, angle) and casts rays only for a target that passes them. It changes no state of the
// sensor.
bool SightSensor::CanSee(GameObject& target) const {
    if (&target == &gameObject() || target.transform().IsChildOf(transform())) return false;
    if (!whileParameter.empty()) {
        Animator* anim = target.GetComponent<Animator>();
        if (!anim || !anim->GetBool(whileParameter)) return false;
    }
    Vector3 eye = transform().TransformPoint(eyeOffset);
    Vector3 point = target.transform().position() + targetOffset;
    Vector3 to = point - eye;
    float d = to.magnitude();
    if (d >= distance) return false;
    // Height is dropped from the direction to the target, and half the cone lies on each side of
    // forward: a viewAngle of 120 accepts up to 60 degrees.
    if (d > 1e-4f && Vector3::Angle(transform().forward(), Vector3{to.x, 0, to.z}) > viewAngle * 0.5f) return false;
    // A target at the eye itself has no direction to divide out below, so it counts as seen.
    if (d <= 1e-4f) return true;
    // Walk the line past whatever belongs to the watcher herself (her own capsule, her bones).
    Vector3 dir = to / d;
    Vector3 from = eye;
    float left = d;
    for (int i = 0; i < 8 && left > 0; ++i) {
        RaycastHit hit;
        // The ray ends at the target point, so nothing beyond it can block, and a target without a
        // collider is still seen.
        if (!Physics::Raycast(from, dir, left, blockingMask, hit)) return true;
        GameObject* h = hit.gameObject;
        if (!h) return true;
        if (h == &target || h->transform().IsChildOf(target.transform())) return true;
        if (h != &gameObject() && !h->transform().IsChildOf(transform())) return false;
        // Stepping 0.01 past the hit keeps the next ray off the same surface: with 5 left and a
        // hit at 0.3, 4.69 remain.
        float step = hit.distance + 0.01f;
        from = from + dir * step;
        left -= step;
    }
    return true;
}

void SightSensor::Update() {
    sees = false;
    // The watched tag's own list, held from the scene: only those objects are looked at.
    if (!candidates_ || candidatesTag_ != targetTag) {
        candidatesTag_ = targetTag;
        // "Untagged" leaves the pointer null, which sends the search below through
        // FindGameObjectsWithTag on each update.
        candidates_ = targetTag == "Untagged" ? nullptr : &scene().ObjectsTagged(targetTag);
    }
    auto look = [&](GameObject* target) { return target->activeInHierarchy() && CanSee(*target); };
    if (candidates_) {
        for (GameObject* target : *candidates_)
            if ((sees = look(target))) break;
    } else {
        for (GameObject* target : scene().FindGameObjectsWithTag(targetTag))
            if ((sees = look(target))) break;
    }
    if (sees) {
        ++timesSeen;
        onSeen.Invoke();
    }
}

void SightSensor::Describe(Schema<SightSensor>& s) {
    s.Field("targetTag", &SightSensor::targetTag)
        .Field("distance", &SightSensor::distance)
        .Field("viewAngle", &SightSensor::viewAngle)
        .Field("eyeOffset", &SightSensor::eyeOffset)
        .Field("targetOffset", &SightSensor::targetOffset)
        .Field("whileParameter", &SightSensor::whileParameter)
        .Field("blockingMask", &SightSensor::blockingMask)
        .Field("onSeen", &SightSensor::onSeen)
        .Field("sees", &SightSensor::sees)
        .Field("timesSeen", &SightSensor::timesSeen);
}

void RegisterSenseTypes() { Registry::Instance().Register<SightSensor>("SightSensor"); }

}  // namespace kokoro
