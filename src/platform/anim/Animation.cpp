// Playing one clip at a time on a character's bones.
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace kokoro {

void Animation::OnAttached() { scene().GetSystem<AnimSystem>().Add(*this); }

void Animation::Describe(Schema<Animation>& s) {
    s.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed);
    s.Op("Play", &Animation::PlayOp).Op("Stop", &Animation::Stop);
}

void Animation::Start() {
    if (playAutomatically && !clip.empty()) Play(clip.name());
}

bool Animation::Play(const std::string& name) {
    auto it = std::find(clips.begin(), clips.end(), name);
    if (it == clips.end()) {
        Log::Warn(gameObject().Path() + ": Animation has no clip '" + name + "'");
        return false;
    }
    auto c = it->get();
    if (!c) return false;
    playing_ = c;
    time_ = 0;
    return true;
}

void Animation::Stop() {
    playing_.reset();
    time_ = 0;
}

// Finds the bone once and keeps the result, null included, so a missing bone is not searched for
// again. The rest pose is what the bone holds at this first use. The returned reference points
// into bones_, which can move when it grows, so it must not be kept across another Bind.
Animation::Binding& Animation::Bind(const std::string& bone) {
    for (auto& [n, b] : bones_)
        if (n == bone) return b;
    Transform* t = transform().FindDescendant(bone);
    Binding b{t, t ? t->localRotation : Quaternion::identity(), t ? t->localPosition : Vector3::zero()};
    bones_.emplace_back(bone, b);
    return bones_.back().second;
}

// Each pose is rest times the clip's sample, not a step from the last frame, so nothing
// accumulates.
void Animation::Evaluate(float dt) {
    if (!playing_) return;
    const AnimClip& c = *playing_;
    float before = time_;
    time_ += dt * speed;
    // At 2.5 s a looping 2 s clip samples 0.5 s; one that does not loop holds its end, 2 s.
    float t = c.loop ? Mathf::Repeat(time_, c.length) : std::min(time_, c.length);
    for (const auto& tr : c.tracks) {
        Binding& b = Bind(tr.bone);
        if (b.bone) b.bone->localRotation = (b.restRot * c.SampleTrack(tr, t)).normalized();
    }
    if (!c.hips.empty()) {
        Binding& b = Bind("Hips");
        if (b.bone) b.bone->localPosition = b.restPos + c.SampleHips(t);
    }
    (void)before;
    // This has to come last: c refers to the clip that playing_ holds.
    if (!c.loop && time_ >= c.length) playing_.reset();  // the last pose stays
}

}  // namespace kokoro
