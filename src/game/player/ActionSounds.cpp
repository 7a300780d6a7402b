// Hearing what she does.
#include "game/player/ActionSounds.h"

#include "game/player/Bike.h"
#include "game/state/FinishDay.h"
#include "game/state/GameManager.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Bury.h"
#include "game/violence/WeaponManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace kokoro {

// Gathers what Read polls, once: a burial spot or gate added to the scene later is not listened
// to. If the scene has several bicycles, the first one found is kept.
void ActionSounds::Start() {
    if (GameObject* player = scene().FindWithTag("Player")) weapons_ = player->GetComponent<WeaponManager>();
    spots_.clear();
    gates_.clear();
    for (const auto& o : scene().objects()) {
        if (o->destroyed()) continue;
        if (Bury* b = o->GetComponent<Bury>()) spots_.emplace_back(b);
        if (FinishDay* f = o->GetComponent<FinishDay>()) gates_.emplace_back(f);
        if (Bike* k = o->GetComponent<Bike>(); k && !bike_) bike_ = k;
    }
    // Gives the wheel test a real starting position, so its first step is not measured from the
    // field's initial value.
    if (bike_) bikeAt_ = bike_->transform().position();
}

// Takes one snapshot of the flags. Spots and gates are summed into counts, so two holes among
// three spots give holes = 2, and LateUpdate can notice a change without remembering each spot.
ActionSounds::State ActionSounds::Read() const {
    State s;
    s.armed = weapons_ && weapons_->isArmed;
    s.carry = GameManager::isCarry;
    s.letter = GameManager::_letter;
    s.leaved = GameManager::isLeavedLetter;
    s.ride = GameManager::isRide;
    s.endDay = GameManager::_endDay;
    s.blood = BloodManager::_blood;
    for (const auto& b : spots_) {
        s.holes += b->isHoleMade;
        s.buried += b->isBuryComplete;
    }
    for (const auto& g : gates_) s.balloons += g->isSpriteActive;
    return s;
}

void ActionSounds::Sound(Ref<AudioSource>& s) {
    if (s) s->Play();
}

// Finds actions by comparing this frame's snapshot with the last one. Only the net change is
// heard: a weapon dropped and taken again within one frame makes no sound, and two holes made in
// one frame sound once.
void ActionSounds::LateUpdate() {
    State now = Read();
    if (!primed_) {
        primed_ = true;
        was_ = now;
        return;
    }
    if (now.armed != was_.armed) Sound(now.armed ? _take : _weaponDrop);
    if (now.holes > was_.holes) Sound(_dig);
    // Kept for the carry test below. It silences the drop only if the burial and the end of
    // carrying fall between the same two snapshots.
    const bool buried = now.buried > was_.buried;
    if (buried) Sound(_bury);
    // A body laid in the ground is not dropped as well.
    if (now.carry != was_.carry && (now.carry || !buried)) Sound(now.carry ? _lift : _bodyDrop);
    // Heard when the last blood goes: a fall from 3 to 1 is silent, from 1 to 0 is not.
    if (was_.blood > 0 && now.blood == 0) Sound(_clean);
    if (now.letter && !was_.letter) Sound(_letterTake);
    if (now.leaved && !was_.leaved) Sound(_letterLeave);
    if (now.ride != was_.ride) Sound(now.ride ? _bikeOn : _bikeOff);
    if (now.balloons > was_.balloons) Sound(_notYet);
    if (now.endDay && !was_.endDay) Sound(_dayEnd);

    // The wheels while she rides and the bicycle rolls; quiet when it stands or she is off.
    if (bike_ && _ride) {
        Vector3 at = bike_->transform().position();
        float dt = Time::deltaTime();
        Vector3 step = at - bikeAt_;
        // Height is left out, so a bicycle that only falls or settles does not count as rolling.
        step.y = 0;
        // Speed is distance over frame time: 0.01 units in a 1/60 second frame is 0.6 per second,
        // above the default 0.5. Testing dt first avoids dividing by zero when no time passes.
        bool rolling = now.ride && dt > 0 && step.magnitude() / dt > rideSpeed;
        // Updated even when she is not riding, so mounting does not count earlier movement as one
        // large step.
        bikeAt_ = at;
        // The isPlaying checks let the loop run on instead of restarting it every frame.
        if (rolling && !_ride->isPlaying()) _ride->Play();
        else if (!rolling && _ride->isPlaying()) _ride->Stop();
    }
    // Must come after every comparison above, since each needs the previous frame's state.
    was_ = now;
}

void ActionSounds::Describe(Schema<ActionSounds>& s) {
    s.Field("_take", &ActionSounds::_take)
        .Field("_weaponDrop", &ActionSounds::_weaponDrop)
        .Field("_lift", &ActionSounds::_lift)
        .Field("_bodyDrop", &ActionSounds::_bodyDrop)
        .Field("_dig", &ActionSounds::_dig)
        .Field("_bury", &ActionSounds::_bury)
        .Field("_clean", &ActionSounds::_clean)
        .Field("_letterTake", &ActionSounds::_letterTake)
        .Field("_letterLeave", &ActionSounds::_letterLeave)
        .Field("_bikeOn", &ActionSounds::_bikeOn)
        .Field("_bikeOff", &ActionSounds::_bikeOff)
        .Field("_ride", &ActionSounds::_ride)
        .Field("_notYet", &ActionSounds::_notYet)
        .Field("_dayEnd", &ActionSounds::_dayEnd)
        .Field("rideSpeed", &ActionSounds::rideSpeed);
}

}  // namespace kokoro
