// The bicycle.
#include "game/player/Bike.h"

#include <cmath>

#include "game/player/PlayerController.h"
#include "game/state/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/OnScreenControls.h"

namespace kokoro {

// Moves the bicycle with its own character controller and carries the player along while isPlay is
// set. Each frame Update applies gravity, bounds the speed, looks for a mount, and then, if
// ridden, seats the rider, steers and looks for a dismount. PlayBike and ExitBike switch isPlay
// together with GameManager::isRide and the player's own controller, so that just one of the two
// answers to the input. Start takes the scene's speed as the resting speed, replacing whatever
// inicialSpeed held.
void Bike::Start() {
    _player = scene().FindWithTag("Player");
    controller = GetComponent<CharacterController>();
    inicialSpeed = speed;
}

Vector2 Bike::SteeringInput() const { return _joy->StickOrKeys(); }

void Bike::Update() {
    calculateGravity();
    controller->Move(GravityMovement);

    // The bound is applied before this frame's gain, so the speed used below can pass maxSpeed by
    // one frame's worth until the next update.
    if (speed < inicialSpeed) speed = inicialSpeed;
    else if (speed > maxSpeed) speed = maxSpeed;

    Ref<Animator> anim = _player->GetComponent<Animator>();
    if (Vector3::Distance(_player->transform().position(), _bike->transform().position()) < Distance && !isPlay &&
        !anim->GetBool("Carry") && ButtonLayer::GetKey(KeyCode::E))
        PlayBike();
    if (!isPlay) return;

    _player->transform().SetPosition(_position->position());
    _player->transform().LookAt(_look->position());

    Vector2 stick = SteeringInput();
    Vector3 direction{stick.x, 0, stick.y};
    float length = direction.magnitude();
    // The length is made 1, or 0 for a resting stick, so a half push rides as fast as a full one:
    // (0.3, 0.4) becomes (0.6, 0.8).
    direction = length > 0.00001f ? direction / length : Vector3::zero();
    if (direction.magnitude() >= 0.1f) {
        // The gain is one unit of speed per second: from 10, three seconds of steady riding give
        // 13, if maxSpeed allows it.
        speed += Time::deltaTime();
        // With x first, atan2 measures from straight ahead: stick right gives 90 degrees, and a
        // camera yaw of 30 makes it 120.
        float targetAngle = std::atan2(direction.x, direction.z) * 57.29578f + _cam->eulerAngles().y;
        TurnTowards(transform(), targetAngle, TurnSmoothVelocity, TurnSmoothTime);
        Vector3 moveDirection = (Quaternion::Euler(0, targetAngle, 0) * Vector3::forward()).normalized();
        controller->Move(moveDirection * speed * Time::deltaTime());
    } else {
        speed = inicialSpeed;
    }

    // This comes after the seating above, which would otherwise overwrite the dismount position in
    // the same frame.
    if (ButtonLayer::GetKey(KeyCode::Q)) ExitBike();
}

void Bike::PlayBike() {
    isPlay = true;
    GameManager::isRide = true;
    // The player's controller stops updating here, so the flags it normally keeps have to be
    // cleared by hand.
    Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = false;
    Ref<Animator> anim = _player->GetComponent<Animator>();
    anim->SetBool("Move", false);
    anim->SetBool("Run", false);
    anim->SetBool("Crouch", false);
    // Drawn seated on the saddle while she rides; the walk's own pose would stand her on it.
    anim->SetBool("Sit", true);
}

void Bike::ExitBike() {
    isPlay = false;
    GameManager::isRide = false;
    _player->transform().SetPosition(_positionExit->position());
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Sit", false);
    Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = true;
}

// Values are negative for downward: the two minus signs leave a downward move. With the defaults
// it starts at -1 on the ground and loses 5 a second in the air, reaching about -11 after two
// seconds and stopping its growth near -15.
void Bike::calculateGravity() {
    if (controller->isGrounded) currentGravity_ = constantGravity;
    else if (currentGravity_ > MaxGravity) currentGravity_ -= Gravity * Time::deltaTime();
    GravityMovement = -(GravityDirection * currentGravity_) * Time::deltaTime();
}

bool Bike::IsGrounded() const { return controller->isGrounded; }

void Bike::Describe(Schema<Bike>& s) {
    s.Field("_player", &Bike::_player)
        .Field("_bike", &Bike::_bike)
        .Field("_cam", &Bike::_cam)
        .Field("_position", &Bike::_position)
        .Field("_positionExit", &Bike::_positionExit)
        .Field("_look", &Bike::_look)
        .Field("_joy", &Bike::_joy)
        .Field("Distance", &Bike::Distance)
        .Field("speed", &Bike::speed)
        .Field("inicialSpeed", &Bike::inicialSpeed)
        .Field("maxSpeed", &Bike::maxSpeed)
        .Field("isPlay", &Bike::isPlay)
        .Field("TurnSmoothTime", &Bike::TurnSmoothTime)
        .Field("Gravity", &Bike::Gravity)
        .Field("constantGravity", &Bike::constantGravity)
        .Field("MaxGravity", &Bike::MaxGravity);
}

}  // namespace kokoro
