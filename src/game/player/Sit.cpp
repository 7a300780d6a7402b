// Seats.
#include "game/player/Sit.h"

#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace kokoro {

// A seat watches the player's distance and, when she is near, free and the cooldown has run out,
// shows its prompt and lets E seat her or raise her again. The children are found by index, so
// their order matters: 0 is what she faces, 1 carries the prompt, 2 shows only while the seat is
// empty.
void Sit::Start() {
    _player = scene().FindWithTag("Player");
    _anim = _player->GetComponent<Animator>();
    _time = 1;
}

void Sit::Update() {
    if (_time < 1) _time += kCoolDownRate * Time::deltaTime();
    Ref<Transform> standing = transform().GetChild(2);
    standing->gameObject().SetActive(!isSit);
    Ref<Renderer> prompt = Ref<Transform>(transform().GetChild(1))->gameObject().GetComponent<Renderer>();
    bool handsFree = !GameManager::isCarry && !GameManager::isKill && !GameManager::isRide && !GameManager::isTalk;
    if (Vector3::Distance(_player->transform().position(), transform().position()) < kReach && _time >= 1 &&
        handsFree) {
        prompt->enabled = !isSit;
        if (ButtonLayer::GetKeyDown(KeyCode::E)) SitSwitch(isSit);
    } else {
        prompt->enabled = false;
    }
}

// Takes the state being left, not the one wanted: true stands her up, false seats her. Either way
// the cooldown restarts from zero, so E does nothing until _time is back at 1.
void Sit::SitSwitch(bool isTrue) {
    _time = 0;
    Ref<PlayerController> controller = _player->GetComponent<PlayerController>();
    if (isTrue) {
        controller->enabled = true;
    } else {
        controller->enabled = false;
        _player->transform().SetPosition(transform().position());
        _player->transform().LookAt(Ref<Transform>(transform().GetChild(0))->position());
        // Cleared by hand, because the PlayerController that normally resets these flags has just
        // been disabled.
        _anim->SetBool("Move", false);
        _anim->SetBool("Run", false);
        _anim->SetBool("Crouch", false);
    }
    _anim->SetBool("Sit", !isTrue);
    isSit = !isTrue;
}

void Sit::Describe(Schema<Sit>& s) {
    s.Field("_player", &Sit::_player)
        .Field("_anim", &Sit::_anim)
        .Field("isSit", &Sit::isSit)
        .Field("_time", &Sit::_time);
}

}  // namespace kokoro
