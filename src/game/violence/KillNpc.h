// A student's death: the kill prompt over her, the kill sequence that leaves a ragdoll, and
// the flag every other part reads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;
class Animation;

class KillNpc : public Component {
public:
    Ref<GameObject> _player;
    Ref<Transform> _killPos;
    Ref<GameObject> _letra;
    // The student has been killed; never goes back to false.
    bool isDead = false;

    void Start() override;
    void LateUpdate() override;

    void Kill();
    // A student killed earlier today, put back as her kill left her when the school loads
    // again: dead, her agent, living capsule and animation off, the ragdoll holding the body.
    // Nothing of the kill itself happens again: no player move, no blood.
    void LieDead();
    void LetraAc();
    void LetraDe();
    static void Describe(Schema<KillNpc>& s);

private:
    Routine KillFase();
    Ref<Animator> _anim;
    Animation* _animation = nullptr;
};

}  // namespace kokoro
