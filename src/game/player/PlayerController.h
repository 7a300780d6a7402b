// Walks Sakura about the scene: camera-relative movement from the joystick or keys, a smoothed
// turn, walking and running speeds, her own gravity, the crouch toggle and the animation flags.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;
class CharacterController;
class OnScreenJoystick;

// Turns `t` about the vertical axis toward a yaw the short way round, smoothed over
// `smoothTime`: how the walking player and the bicycle face where they go.
void TurnTowards(Transform& t, float targetAngle, float& velocity, float smoothTime);

class PlayerController : public Component {
public:
    Ref<GameObject> Player;
    Ref<Transform> cam;
    Ref<CharacterController> controller;
    // Her walking pace, crouched or not, and her run (Shift held, or the stick pushed far).
    static constexpr float kWalkSpeed = 1;
    static constexpr float kRunSpeed = 6;
    float speed = kRunSpeed;
    float TurnSmoothTime = 0.1f;
    Ref<Animator> PlayerAnimator;
    Ref<OnScreenJoystick> LeftJoystick;
    bool isWalking = false;
    float horizontal = 0;
    float vertical = 0;
    float Gravity = 0;
    float constantGravity = 0;
    float MaxGravity = 0;
    bool isRunning = false;
    bool isCrouch = false;

    void Awake() override { GravityDirection = {0, -1, 0}; }
    void Start() override;
    void Update() override;
    // The animation and crouch step, once a frame.
    void AnimatorController();

    float currentGravity() const { return currentGravity_; }
    static void Describe(Schema<PlayerController>& s);

private:
    void MoveVoid();
    void calculateGravity();
    bool IsGrounded() const;
    // This frame's stick or keys: the joystick on a phone, the raw axes elsewhere.
    void ReadInput(float& h, float& v) const;

    float TurnSmoothVelocity = 0;
    float currentGravity_ = 0;
    Vector3 GravityDirection{0, -1, 0};
    Vector3 GravityMovement;
};

}  // namespace kokoro
