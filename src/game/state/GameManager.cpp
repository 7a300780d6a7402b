// Game-wide state and the game-over view.
#include "game/state/GameManager.h"

#include "game/player/PlayerController.h"
#include "game/violence/WeaponManager.h"
#include "platform/anim/Animator.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace kokoro {

void GameManager::Start() {
    isArmed = false;
    isRide = isKill = isTalk = isCarry = false;
    _endGame = false;
    _endDay = false;
    _timeScale = 1;
}

void GameManager::Update() {
    isRideCheck = isRide;
    isKillCheck = isKill;
    isTalkCheck = isTalk;
    isCarryCheck = isCarry;
    isArmedCheck = isArmed;  // the value from before this frame's refresh
    isArmed = _weaponManager->isArmed;
    // The finish point stops the engine's clock directly; the game's speed (a pause, double
    // speed) must not start it again behind "Day complete".
    Time::SetTimeScale(_endDay ? 0 : _timeScale);
    _timeScaleCheck = Time::timeScale();
    if (_endDay && !dayEndShown) {
        dayEndShown = true;
        for (auto& o : _disableOnDayEnd) o->SetActive(false);
    }
}

void GameManager::LateUpdate() {
    if (_endGame && !_endDay) GameOver();
    // A kill that ends behind the view gives her controls back as it always does; the view takes
    // them again before she can take a step. The hold is this scene's, so a later scene (the
    // menu's walk) is not frozen by a game-wide flag left raised.
    if (isEnd) Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = false;
}

void GameManager::GameOver() {
    if (isEnd) return;
    Ref<Camera> cam = Camera::main();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    int player = scene().NameToLayer("Player");
    cam->cullingMask = player >= 0 ? (1 << player) : 0;

    Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = false;
    _freelook->enabled = false;

    cam->transform().SetPosition(camPosition->position());
    Ref<Transform> focus = _player->transform().GetChild(9);
    cam->transform().LookAt(focus->position());

    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("End", true);

    for (auto& o : _disableObjects) o->SetActive(false);
    for (auto& o : _enableObjects) o->SetActive(true);
    Log::Game("End");
    isEnd = true;
}

void GameManager::BackMenu() { SceneManager::LoadScene("MainMenu"); }

void GameManager::Describe(Schema<GameManager>& s) {
    s.Field("_weaponManager", &GameManager::_weaponManager)
        .Field("_player", &GameManager::_player)
        .Field("_freelook", &GameManager::_freelook)
        .Field("isRideCheck", &GameManager::isRideCheck)
        .Field("isKillCheck", &GameManager::isKillCheck)
        .Field("isTalkCheck", &GameManager::isTalkCheck)
        .Field("isCarryCheck", &GameManager::isCarryCheck)
        .Field("isArmedCheck", &GameManager::isArmedCheck)
        .Field("_timeScaleCheck", &GameManager::_timeScaleCheck)
        .Field("isEnd", &GameManager::isEnd)
        .Field("camPosition", &GameManager::camPosition)
        .Field("_disableObjects", &GameManager::_disableObjects)
        .Field("_enableObjects", &GameManager::_enableObjects)
        .Field("_disableOnDayEnd", &GameManager::_disableOnDayEnd)
        .Field("dayEndShown", &GameManager::dayEndShown);
    s.Op("GameOver", &GameManager::GameOver).Op("BackMenu", &GameManager::BackMenu);
    s.Static("isRide", &GameManager::isRide)
        .Static("isKill", &GameManager::isKill)
        .Static("isTalk", &GameManager::isTalk)
        .Static("isCarry", &GameManager::isCarry)
        .Static("isArmed", &GameManager::isArmed)
        .Static("isLeavedLetter", &GameManager::isLeavedLetter)
        .Static("_timeScale", &GameManager::_timeScale)
        .Static("_letter", &GameManager::_letter)
        .Static("_endGame", &GameManager::_endGame)
        .Static("_endDay", &GameManager::_endDay);
}

}  // namespace kokoro
