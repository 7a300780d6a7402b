// The bicycle: a player with empty arms holds E beside it to mount; it then rides under the
// joystick (on a desktop the walking keys and the gamepad's stick feed the same values),
// speeding up while the stick is held, with the rider pinned to its seat. Holding Q puts her
// down at the dismount point, or, where that is beyond a wall or over no ground, on the other
// side or where she got on. It keeps its own gravity, ridden or not.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class CharacterController;
class OnScreenJoystick;

class Bike : public Component {
public:
    Ref<GameObject> _player;
    Ref<GameObject> _bike;
    Ref<Transform> _cam;
    Ref<Transform> _position;
    Ref<Transform> _positionExit;
    Ref<Transform> _look;
    Ref<OnScreenJoystick> _joy;
    float Distance = 1;
    float speed = 10;
    float inicialSpeed = 10;
    float maxSpeed = 0;
    bool isPlay = false;
    float TurnSmoothTime = 0.1f;
    float Gravity = 5;
    float constantGravity = -1;
    float MaxGravity = -15;

    void Awake() override { GravityDirection = {0, -1, 0}; }
    void Start() override;
    void Update() override;

    // This frame's steering: the joystick's values; on a desktop, while the stick rests, the
    // walking keys (or the gamepad's stick) in its place.
    Vector2 SteeringInput() const;
    float currentGravity() const { return currentGravity_; }
    static void Describe(Schema<Bike>& s);

private:
    void PlayBike();
    void ExitBike();
    // Where she is put down on getting off: the dismount point where she stands there on
    // ground with room to spare and nothing between it and the bicycle; else the other side;
    // else where she got on; else anywhere close round it; else on top of the bicycle.
    Vector3 PlaceToGetOff() const;
    void calculateGravity();
    bool IsGrounded() const;

    Ref<CharacterController> controller;
    float TurnSmoothVelocity = 0;
    float currentGravity_ = 0;
    Vector3 GravityDirection{0, -1, 0};
    Vector3 GravityMovement;
    Vector3 mountedFrom_;
};

}  // namespace kokoro
