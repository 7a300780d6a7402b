// Player movement.
#include "game/player/PlayerController.h"

#include <cmath>

#include "game/state/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/OnScreenControls.h"

namespace kokoro {

// Each update walks her across the ground, works out the fall, refreshes the animation flags and
// then applies the fall as a second move. The walk uses the speed that the animation step chose on
// the previous update, so a change between walk and run shows in her pace one update later. The
// animator's Run flag, speed and isCrouch are kept between updates and change only where a
// condition says so.
void PlayerController::Start() {
    PlayerAnimator = Player->GetComponent<Animator>();
    if (Application::isMobilePlatform()) Application::SetTargetFrameRate(60);
}

void PlayerController::Update() {
    MoveVoid();
    calculateGravity();
    AnimatorController();
    // Apart from the walking move, so she still falls when MoveVoid returns early for want of
    // input.
    controller->Move(GravityMovement);
}

void PlayerController::ReadInput(float& h, float& v) const {
    if (Application::isMobilePlatform()) {
        h = LeftJoystick->Horizontal();
        v = LeftJoystick->Vertical();
    } else {
        h = Input::GetAxisRaw("Horizontal");
        v = Input::GetAxisRaw("Vertical");
    }
}

// The difference is brought into -180 to 180 so the turn never goes the long way: from yaw 350 to
// target 10 it is 20, and the damping aims at 370 rather than back at 10. The caller must keep
// velocity between calls, as the smoothing carries on from it. Any pitch or roll is wiped.
void TurnTowards(Transform& t, float targetAngle, float& velocity, float smoothTime) {
    float yaw = t.eulerAngles().y;
    float diff = Mathf::Repeat(targetAngle - yaw, 360.f);
    if (diff > 180.f) diff -= 360.f;
    float angle = Mathf::SmoothDamp(yaw, yaw + diff, velocity, smoothTime, Mathf::Infinity, Time::deltaTime());
    t.SetRotation(Quaternion::Euler(0, angle, 0));
}

void PlayerController::MoveVoid() {
    ReadInput(horizontal, vertical);
    Vector3 direction{horizontal, 0, vertical};
    float length = direction.magnitude();
    // Scaled to length 1, so a diagonal (1, 1) is no faster than straight ahead and a half-pushed
    // stick moves her at full speed.
    direction = length > 0.00001f ? direction / length : Vector3::zero();
    if (direction.magnitude() < 0.1f) return;

    // The angle is measured from forward towards the right: a stick pushed right gives 90, and
    // with the camera's yaw at 30 she heads for 120.
    float targetAngle = std::atan2(direction.x, direction.z) * kRad2Deg + cam->eulerAngles().y;
    TurnTowards(transform(), targetAngle, TurnSmoothVelocity, TurnSmoothTime);

    // She moves along the target angle, not her smoothed facing, so the path changes at once while
    // the body is still turning.
    Vector3 moveDirection = (Quaternion::Euler(0, targetAngle, 0) * Vector3::forward()).normalized();
    controller->Move(moveDirection * speed * Time::deltaTime());
}

void PlayerController::calculateGravity() {
    if (controller->isGrounded) currentGravity_ = constantGravity;
    else if (currentGravity_ > MaxGravity) currentGravity_ -= Gravity * Time::deltaTime();
    // The two minus signs cancel: with the direction at (0, -1, 0), a currentGravity_ of -3 gives
    // (0, -3, 0) per second, so negative values pull her down.
    GravityMovement = -(GravityDirection * currentGravity_) * Time::deltaTime();
}

bool PlayerController::IsGrounded() const { return controller->isGrounded; }

void PlayerController::AnimatorController() {
    isRunning = PlayerAnimator->GetBool("Run");
    float h = 0, v = 0;
    ReadInput(h, v);
    for (bool moving : {h > 0.01f, v > 0.01f, h < -0.01f, v < -0.01f})
        if (moving) {
            PlayerAnimator->SetBool("Move", true);
            isWalking = true;
        }
    // Only an exact zero on both axes stops her; a stick resting at 0.005 neither starts nor ends
    // the walk.
    if (v == 0 && h == 0) {
        PlayerAnimator->SetBool("Move", false);
        isWalking = false;
        PlayerAnimator->SetBool("Run", false);
        speed = kWalkSpeed;
    }

    if (Application::isMobilePlatform()) {
        // Easing the stick back to 0.5 does not end a run; that takes a centred stick or a crouch.
        if (isWalking) {
            // Asymmetric on purpose: 0.8 right and forward, 0.7 left and back.
            for (bool push : {h > 0.8f, v > 0.8f, h < -0.7f, v < -0.7f})
                if (push && !isCrouch) {
                    PlayerAnimator->SetBool("Run", true);
                    speed = kRunSpeed;
                }
        }
        if (!isWalking || isCrouch) {
            PlayerAnimator->SetBool("Run", false);
            speed = kWalkSpeed;
        }
    } else {
        if (isWalking && Input::GetKey(KeyCode::LeftShift) && !isCrouch) {
            PlayerAnimator->SetBool("Run", true);
            speed = kRunSpeed;
        }
        if (!isWalking || isCrouch) {
            PlayerAnimator->SetBool("Run", false);
            speed = kWalkSpeed;
        }
        // Letting go of Shift while still moving drops back to a walk at once.
        if (isWalking && Input::GetKeyUp(KeyCode::LeftShift)) {
            PlayerAnimator->SetBool("Run", false);
            speed = kWalkSpeed;
        }
    }

    // Toggled after the speed is chosen, so crouching in mid-run slows her from the next call on.
    if (ButtonLayer::GetKeyDown(KeyCode::C) && !GameManager::isCarry && !GameManager::isKill && !GameManager::isTalk) {
        PlayerAnimator->SetBool("Crouch", !isCrouch);
        isCrouch = !isCrouch;
    }
    if (GameManager::isCarry) {
        PlayerAnimator->SetBool("Crouch", false);
        isCrouch = false;
    }
}

void PlayerController::Describe(Schema<PlayerController>& s) {
    s.Field("Player", &PlayerController::Player)
        .Field("cam", &PlayerController::cam)
        .Field("controller", &PlayerController::controller)
        .Field("speed", &PlayerController::speed)
        .Field("TurnSmoothTime", &PlayerController::TurnSmoothTime)
        .Field("PlayerAnimator", &PlayerController::PlayerAnimator)
        .Field("LeftJoystick", &PlayerController::LeftJoystick)
        .Field("isWalking", &PlayerController::isWalking)
        .Field("horizontal", &PlayerController::horizontal)
        .Field("vertical", &PlayerController::vertical)
        .Field("Gravity", &PlayerController::Gravity)
        .Field("constantGravity", &PlayerController::constantGravity)
        .Field("MaxGravity", &PlayerController::MaxGravity)
        .Field("isRunning", &PlayerController::isRunning)
        .Field("isCrouch", &PlayerController::isCrouch);
    s.Op("AnimatorController", &PlayerController::AnimatorController);
}

}  // namespace kokoro
