// The sounds of what she does: taking and dropping a weapon, lifting and dropping a body,
// digging, burying, cleaning, the letter taken and left, the bicycle (on, off, and the wheels
// while it rolls), the gate that will not let her finish yet, and the end of the day. It sits
// on the player and listens to the game's own flags, so the actions themselves stay as they
// are; each sound is an audio source of its own, with its level set in the scene. A source
// left empty stays quiet.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class AudioSource;
class Bike;
class Bury;
class FinishDay;
class WeaponManager;

class ActionSounds : public Component {
public:
    Ref<AudioSource> _take, _weaponDrop, _lift, _bodyDrop, _dig, _bury, _clean;
    Ref<AudioSource> _letterTake, _letterLeave, _bikeOn, _bikeOff, _ride, _notYet, _dayEnd;
    // The bicycle's wheels are heard above this speed (units per second).
    float rideSpeed = 0.5f;

    void Start() override;
    // Late, so that whatever changed in this frame's steps is heard in this frame.
    void LateUpdate() override;
    static void Describe(Schema<ActionSounds>& s);

private:
    struct State {
        bool armed = false, carry = false, letter = false, leaved = false, ride = false, endDay = false;
        int blood = 0, holes = 0, buried = 0, balloons = 0;
    };
    State Read() const;
    static void Sound(Ref<AudioSource>& s);

    Ref<WeaponManager> weapons_;
    std::vector<Ref<Bury>> spots_;
    std::vector<Ref<FinishDay>> gates_;
    Ref<Bike> bike_;
    Vector3 bikeAt_;
    State was_;
    // The first late step only learns how things stand: a scene that starts with blood, a
    // hole or a letter in hand is not an action.
    bool primed_ = false;
};

}  // namespace kokoro
