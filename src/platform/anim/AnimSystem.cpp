// Evaluation order of the scene's animation.
#include "platform/anim/AnimSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace kokoro {

void AnimSystem::SceneLoaded(Scene&) {
    // Every rig is built before anything wakes, inactive characters too, so that references
    // into the bones and the first evaluation find them.
    for (size_t i = 0; i < rigs_.size(); ++i)
        if (!rigs_[i]->gameObject().destroyed()) rigs_[i]->Build();
}

void AnimSystem::Animate(float dt) {
    // Indexing: an event handler may add animated objects; they start next frame.
    const size_t nAnimators = animators_.size();
    for (size_t i = 0; i < nAnimators; ++i) {
        Animator& a = *animators_[i];
        if (a.gameObject().destroyed()) continue;
        a.SyncRagdoll();
        if (a.isActiveAndEnabled()) a.Evaluate(dt);
    }
    // Legacy animations play over the state machine, as a one-off pose wins over the loop.
    const size_t nAnimations = animations_.size();
    for (size_t i = 0; i < nAnimations; ++i) {
        Animation& a = *animations_[i];
        if (!a.gameObject().destroyed() && a.isActiveAndEnabled()) a.Evaluate(dt);
    }
}

}  // namespace kokoro
