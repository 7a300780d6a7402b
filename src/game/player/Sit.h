// Seats and footsteps. A seat lets a player with free hands sit with E when she is within 1
// unit, facing its look point; E again stands her up, after a half-second cool-down. Footsteps
// play the current clip at each step and pick the next one a moment later.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;
class AudioSource;

class Sit : public Component {
public:
    static constexpr float kReach = 1;         // the player must be nearer than this
    static constexpr float kCoolDownRate = 2;  // _time climbs back to 1 in 0.5 s

    Ref<GameObject> _player;
    Ref<Animator> _anim;
    bool isSit = false;
    float _time = 1;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Sit>& s);

private:
    // `isTrue` is the current isSit: true stands her up, false seats her.
    void SitSwitch(bool isTrue);
};

class WalkNew : public Component {
public:
    Asset<AudioClip> WalkS1, WalkS3, WalkS4, WalkS5, WalkS6, WalkS7;  // there is no clip 2
    Ref<AudioSource> WalkSound;
    int WalkInt = 1;

    void Start() override;
    void Update() override;
    void Walk();
    // The clip a WalkInt picks; null for a value outside 1..8 (the clip then stays).
    const Asset<AudioClip>* ClipFor(int walkInt) const;
    static void Describe(Schema<WalkNew>& s);

private:
    Routine Wait();
};

}  // namespace kokoro
