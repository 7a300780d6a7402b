// The sample scene's components.
#include "sample/SampleComponents.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace kokoro::sample {

// Moves, turns and toggles objects for the sample scene, and registers the component types with
// what scripts and scenes can reach on them. Motion is scaled by the frame's delta time, while the
// blinking runs as a routine that sleeps between switches.
void Spinner::Update() { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }

void Spinner::Describe(Schema<Spinner>& s) {
    s.Field("degreesPerSecond", &Spinner::degreesPerSecond).Op("Reverse", &Spinner::Reverse);
}

void Walker::Update() {
    Vector3 move{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
    // The joystick counts only while both key axes are zero; the two are never added.
    if (move.sqrMagnitude() == 0) move = {Joystick::Horizontal(), 0, Joystick::Vertical()};
    // Two keys at once give (1, 0, 1), about 1.41 long, cut to 1 so diagonals are no faster;
    // shorter moves stay slower.
    transform().Translate(Vector3::ClampMagnitude(move, 1) * speed * Time::deltaTime());
    if (ButtonLayer::GetKeyDown(KeyCode::E)) {
        presses++;
        Log::Game("Take");
    }
}

void Walker::Describe(Schema<Walker>& s) { s.Field("speed", &Walker::speed).Field("presses", &Walker::presses); }

Routine Blinker::Blink() {
    // Waits before the first switch, and reads period anew on each pass.
    for (;;) {
        co_await WaitForSeconds{period};
        _target->SetActive(!_target->activeSelf());
        blinks++;
        totalBlinks++;
        Log::Game("Blink");
    }
}

void Blinker::Describe(Schema<Blinker>& s) {
    s.Field("_target", &Blinker::_target).Field("period", &Blinker::period).Field("blinks", &Blinker::blinks);
    s.Op("SetPeriod", &Blinker::SetPeriod).Static("totalBlinks", &Blinker::totalBlinks);
}

void RegisterSampleTypes() {
    auto& r = Registry::Instance();
    r.Register<Spinner>("Spinner");
    r.Register<Walker>("Walker");
    r.Register<Blinker>("Blinker");
}

}  // namespace kokoro::sample
