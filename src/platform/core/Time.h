// Game time as components see it: fixed for the whole frame, scaled by the time scale.
#pragma once

namespace kokoro {

class Time {
public:
    static float time() { return time_; }
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float unscaledTime() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // The real frame time smoothed over the last frames, whatever the time scale did meanwhile.
    static float smoothUnscaledDeltaTime() { return smoothUnscaledDeltaTime_; }
    static int frameCount() { return frameCount_; }
    // Game time without float rounding, for routine deadlines.
    static double timePrecise() { return timeD_; }
    // Real time since the program started, for engine bookkeeping (store flushes, frame pacing).
    static double realtimeSinceStartup();

private:
    friend class Engine;
    static void Reset();
    static inline float time_ = 0, deltaTime_ = 0, smoothDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1, unscaledTime_ = 0, unscaledDeltaTime_ = 0, smoothUnscaledDeltaTime_ = 0;
    static inline int frameCount_ = 0;
    static inline bool inFixed_ = false;
    static inline double fixedTime_ = 0, timeD_ = 0, unscaledTimeD_ = 0;
};

}  // namespace kokoro
