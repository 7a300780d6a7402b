// A sample component: switches its target on and off, and notes it in the log.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro::sample {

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

}  // namespace kokoro::sample
