// The bicycle.
#include "game/player/Bike.h"

#include "game/settings/InteractBar.h"
#include <algorithm>
#include <cmath>

#include "game/player/Footing.h"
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

    if (speed < inicialSpeed) speed = inicialSpeed;
    else if (speed > maxSpeed) speed = maxSpeed;

    Ref<Animator> anim = _player->GetComponent<Animator>();
    if (Vector3::Distance(_player->transform().position(), _bike->transform().position()) < Distance && !isPlay &&
        !anim->GetBool("Carry") && ButtonLayer::GetKey(KeyCode::E)) {
        InteractBar::Acted(scene());
        PlayBike();
    }
    if (!isPlay) return;

    _player->transform().SetPosition(_position->position());
    _player->transform().LookAt(_look->position());

    Vector2 stick = SteeringInput();
    Vector3 direction{stick.x, 0, stick.y};
    float length = direction.magnitude();
    direction = length > 0.00001f ? direction / length : Vector3::zero();
    if (direction.magnitude() >= 0.1f) {
        speed += Time::deltaTime();
        float targetAngle = std::atan2(direction.x, direction.z) * kRad2Deg + _cam->eulerAngles().y;
        // Its capsule sits over the front wheel, so a turn swings it sideways: that swing is
        // swept like any move, so turning against a wall slides along it instead of through.
        Vector3 before = transform().TransformPoint(controller->center);
        TurnTowards(transform(), targetAngle, TurnSmoothVelocity, TurnSmoothTime);
        Vector3 swing = transform().TransformPoint(controller->center) - before;
        if (swing.sqrMagnitude() > 0) {
            transform().SetPosition(transform().position() - swing);
            controller->Move(swing);
        }
        Vector3 moveDirection = (Quaternion::Euler(0, targetAngle, 0) * Vector3::forward()).normalized();
        controller->Move(moveDirection * speed * Time::deltaTime());
    } else {
        speed = inicialSpeed;
    }

    if (ButtonLayer::GetKey(KeyCode::Q)) ExitBike();
}

void Bike::PlayBike() {
    mountedFrom_ = _player->transform().position();
    isPlay = true;
    GameManager::isRide = true;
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
    _player->transform().SetPosition(PlaceToGetOff());
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Sit", false);
    Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = true;
}

Vector3 Bike::PlaceToGetOff() const {
    // She may step down a kerb or onto a step, no further.
    constexpr float kClimb = 0.5f, kDrop = 1.0f, kLift = 0.02f;
    Ref<CharacterController> her = _player->GetComponent<CharacterController>();
    Counts counts = AllBut(_player.get(), &gameObject());
    // The way off starts inside the bicycle's own capsule, which its moves keep clear of walls.
    Vector3 from = transform().TransformPoint(controller->center);
    float rise = from.y - transform().position().y;
    float wayRadius = std::min(0.2f, controller->radius * 0.75f);
    Vector3 ground;
    auto standsAt = [&](Vector3 p, bool steppedTo) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        if (!GroundUnder(p, kClimb, kDrop, counts, ground) || !CapsuleFits(*her, ground, counts)) return false;
        // Across at the bicycle's own height (or a step's): stepping down off a kerb is no wall.
        Vector3 to{ground.x, std::max(from.y, ground.y + rise), ground.z};
        return !steppedTo || ClearWay(from, to, wayRadius, counts);
    };
    // Her side of the bicycle first, then the other side (the dismount point mirrored across
    // the frame), then back where she got on.
    Vector3 exit = _positionExit->position();
    Vector3 mirrored = transform().InverseTransformPoint(exit);
    mirrored.x = -mirrored.x;
    mirrored = transform().TransformPoint(mirrored);
    if (standsAt(exit, true) || standsAt(mirrored, true) || standsAt(mountedFrom_, false)) return ground;
    // Then anywhere close round it, her side first.
    Vector3 right = transform().right(), ahead = transform().forward();
    for (float reach : {0.7f, 1.1f})
        for (Vector3 way : {right, -right, ahead, -ahead, right + ahead, right - ahead, -right + ahead, -right - ahead}) {
            Vector3 flat = Vector3{way.x, 0, way.z}.normalized() * reach;
            if (standsAt({from.x + flat.x, transform().position().y, from.z + flat.z}, true)) return ground;
        }
    // Nowhere to stand beside it: up on the bicycle itself, clear of its frame, to climb down.
    return from + Vector3::up() * (std::max(controller->height / 2, controller->radius) + kLift);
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
