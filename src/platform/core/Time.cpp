// Real-time clock for engine bookkeeping.
#include "platform/core/Time.h"

#include <chrono>

namespace kokoro {

// Measures real time on a steady clock from a start taken at static initialisation, and puts game
// time back to its starting values; Reset leaves the real-time start alone, so
// realtimeSinceStartup runs on across it.
static const auto kProgramStart = std::chrono::steady_clock::now();

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void Time::Reset() {
    time_ = deltaTime_ = smoothDeltaTime_ = unscaledTime_ = unscaledDeltaTime_ = smoothUnscaledDeltaTime_ = 0;
    timeD_ = unscaledTimeD_ = fixedTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixed_ = false;
}

}  // namespace kokoro
