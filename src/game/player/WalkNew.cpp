// Footsteps.
#include "game/player/WalkNew.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace kokoro {

// Plays a footstep and varies the sound between steps. Walk plays the clip the source holds, then
// its routine draws a new WalkInt, which Update turns into the source's clip through ClipFor.
void WalkNew::Start() { WalkSound->clip = WalkS1; }

const Asset<AudioClip>* WalkNew::ClipFor(int walkInt) const {
    // Numbers 1 and 2 share a clip, as do 5 and 8.
    switch (walkInt) {
        case 1:
        case 2: return &WalkS1;
        case 3: return &WalkS3;
        case 4: return &WalkS4;
        case 5:
        case 8: return &WalkS5;
        case 6: return &WalkS6;
        case 7: return &WalkS7;
        default: return nullptr;
    }
}

void WalkNew::Update() {
    if (const Asset<AudioClip>* clip = ClipFor(WalkInt)) WalkSound->clip = *clip;
}

void WalkNew::Walk() {
    WalkSound->Play();
    StartRoutine(Wait());
}

Routine WalkNew::Wait() {
    // The wait lets the step just started keep its number for 0.2 s; each Walk starts its own wait
    // and draw.
    co_await WaitForSeconds{0.2f};
    WalkInt = Random::Range(1, 9);
}

void WalkNew::Describe(Schema<WalkNew>& s) {
    s.Field("WalkS1", &WalkNew::WalkS1)
        .Field("WalkS3", &WalkNew::WalkS3)
        .Field("WalkS4", &WalkNew::WalkS4)
        .Field("WalkS5", &WalkNew::WalkS5)
        .Field("WalkS6", &WalkNew::WalkS6)
        .Field("WalkS7", &WalkNew::WalkS7)
        .Field("WalkSound", &WalkNew::WalkSound)
        .Field("WalkInt", &WalkNew::WalkInt);
    s.Op("Walk", &WalkNew::Walk);
}

}  // namespace kokoro
