// The kill's sound, once per kill.
#include "game/students/KillSound.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace kokoro {

// Starts the sound when "Kill" is on and the source is silent, then latches isKill so that a
// "Kill" still on when the sound ends does not start it again. LateUpdate releases the latch.
void KillSound::Update() {
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (!isKill && _anim->GetBool("Kill") && !source->isPlaying()) {
        source->Play();
        isKill = true;
    }
}

void KillSound::LateUpdate() {
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (isKill && !_anim->GetBool("Kill") && source->isPlaying()) isKill = false;
}

void KillSound::Describe(Schema<KillSound>& s) {
    s.Field("_anim", &KillSound::_anim).Field("isKill", &KillSound::isKill);
}

}  // namespace kokoro
