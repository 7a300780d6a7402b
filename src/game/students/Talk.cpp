// Prompt marker, head aim and kill sound.
#include "game/students/Talk.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace kokoro {

void SetMarkerShown(GameObject& marker, bool shown) { Ref<Renderer>(marker.GetComponent<Renderer>())->enabled = shown; }

void Talk::LetraAc() { SetMarkerShown(*_letraE, true); }
void Talk::LetraDe() { SetMarkerShown(*_letraE, false); }

void Talk::Describe(Schema<Talk>& s) {
    s.Field("_letraE", &Talk::_letraE)
        .Field("isTalking", &Talk::isTalking)
        .Field("_hi", &Talk::_hi)
        .Field("_com", &Talk::_com)
        .Field("_time", &Talk::_time)
        .Field("_followPlayer", &Talk::_followPlayer)
        .Field("_timeWait", &Talk::_timeWait);
    s.Op("LetraAc", &Talk::LetraAc).Op("LetraDe", &Talk::LetraDe);
}

void Interest::Start() { _player = scene().FindWithTag("Player"); }

void Interest::Update() {
    if (Vector3::Distance(transform().position(), _player->transform().position()) < Distance) {
        isAim = true;
        _headAim->SetActive(true);
    } else if (isAim) {
        _headAim->SetActive(false);
        isAim = false;
    }
}

void Interest::Describe(Schema<Interest>& s) {
    s.Field("_headAim", &Interest::_headAim)
        .Field("_player", &Interest::_player)
        .Field("Distance", &Interest::Distance)
        .Field("isAim", &Interest::isAim);
}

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
