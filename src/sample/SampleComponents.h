// Small components for the sample scene that shows how scenes and the headless runner work.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro::sample {

// Turns its object about the vertical axis.
class Spinner : public Component {
public:
    float degreesPerSecond = 90;
    void Update() override;
    void Reverse() { degreesPerSecond = -degreesPerSecond; }
    static void Describe(Schema<Spinner>& s);
};

// Walks its object with the movement keys or the on-screen joystick, and counts E presses.
class Walker : public Component {
public:
    float speed = 2;
    int presses = 0;
    void Update() override;
    static void Describe(Schema<Walker>& s);
};

// Every `period` seconds of game time, switches `_target` on or off and notes it in the log.
class Blinker : public Component {
public:
    Ref<GameObject> _target;
    float period = 1;
    int blinks = 0;
    static inline int totalBlinks = 0;
    void Start() override { StartRoutine(Blink()); }
    void SetPeriod(float p) { period = p; }
    static void Describe(Schema<Blinker>& s);

private:
    Routine Blink();
};

void RegisterSampleTypes();

}  // namespace kokoro::sample
