// A sample component: walks its object with the movement keys or the on-screen joystick.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro::sample {

// Walks its object with the movement keys or the on-screen joystick, and counts E presses.
class Walker : public Component {
public:
    float speed = 2;
    int presses = 0;
    void Update() override;
    static void Describe(Schema<Walker>& s);
};

}  // namespace kokoro::sample
