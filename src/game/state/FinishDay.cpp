// The finish point at the school gate.
#include "game/state/FinishDay.h"

#include "game/settings/InteractBar.h"
#include "game/state/DayManager.h"
#include "game/state/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace kokoro {

void FinishDay::OnTriggerStay(Collider& other) {
    // The name decides, not the tag.
    if (other.gameObject().name != "Player" || !ButtonLayer::GetKey(KeyCode::E)) return;
    // A witness who got away has ended the day already: the gate cannot turn it into a win.
    if (GameManager::_endGame) return;
    InteractBar::Acted(scene());
    if (_dayManager->isRivalBury) FinishToday();
    else if (!isSpriteActive) NotFinished();
}

void FinishDay::FinishToday() {
    Time::SetTimeScale(0);
    _imageFinish->SetActive(true);
    // The game manager holds the game at 0 from now on, instead of applying its speed again.
    GameManager::_endDay = true;
}

void FinishDay::NotFinished() {
    if (isSpriteActive) return;
    StartRoutine(WaitNotFinished());
    isSpriteActive = true;
}

Routine FinishDay::WaitNotFinished() {
    _spriteBalãoPlayer->SetActive(true);
    co_await WaitForSeconds{3};
    _spriteBalãoPlayer->SetActive(false);
    isSpriteActive = false;
}

void FinishDay::Describe(Schema<FinishDay>& s) {
    s.Field("_dayManager", &FinishDay::_dayManager)
        .Field("_imageFinish", &FinishDay::_imageFinish)
        .Field("_spriteBalãoPlayer", &FinishDay::_spriteBalãoPlayer)
        .Field("isSpriteActive", &FinishDay::isSpriteActive);
    s.Op("FinishToday", &FinishDay::FinishToday).Op("NotFinished", &FinishDay::NotFinished);
}

}  // namespace kokoro
