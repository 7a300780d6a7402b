// A sample component: walks its object with the movement keys or the on-screen joystick.
#include "sample/Walker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace kokoro::sample {

void Walker::Update() {
    Vector3 move{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
    if (move.sqrMagnitude() == 0) move = {Joystick::Horizontal(), 0, Joystick::Vertical()};
    transform().Translate(Vector3::ClampMagnitude(move, 1) * speed * Time::deltaTime());
    if (ButtonLayer::GetKeyDown(KeyCode::E)) {
        presses++;
        Log::Game("Take");
    }
}

void Walker::Describe(Schema<Walker>& s) { s.Field("speed", &Walker::speed).Field("presses", &Walker::presses); }

}  // namespace kokoro::sample
