// A sample component: switches its target on and off, and notes it in the log.
#include "sample/Blinker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace kokoro::sample {

Routine Blinker::Blink() {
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

}  // namespace kokoro::sample
