// A sample component: turns its object about the vertical axis.
#pragma once

#include "platform/core/Component.h"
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

}  // namespace kokoro::sample
