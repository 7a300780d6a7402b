// The scene's animation service: evaluates every animator and legacy animation once a frame in
// the Animate phase (after routines), in creation order, and builds humanoid rigs when the scene
// has been read.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class Scene;
class Animator;
class Animation;
class HumanoidRig;

class AnimSystem : public System {
public:
    explicit AnimSystem(Scene&) {}

    void Add(Animator& a) { animators_.push_back(&a); }
    void Add(Animation& a) { animations_.push_back(&a); }
    void Add(HumanoidRig& r) { rigs_.push_back(&r); }

    void SceneLoaded(Scene&) override;
    void Animate(float dt) override;

    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    std::vector<HumanoidRig*> rigs_;
};

}  // namespace kokoro
