// The frame-rate readout.
#include "game/settings/FPS.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

bool FPS::Measure(float realDt, float& rate) {
    float r = 1.f / realDt;
    if (!std::isfinite(r) || realDt <= 0) return false;
    // A float frame time of 1/30 s gives 29.99999: its rounding must not read as a frame less.
    rate = std::trunc(r + r * 1e-5f);
    return true;
}

void FPS::Update() {
    // Real time throughout: measured in game time, the readout would wait twenty times longer
    // behind the pause panel and lag behind the change of speed.
    float dt = Time::smoothUnscaledDeltaTime();
    if (timer > 0) timer -= dt;
    else timer = refresh;
    // A frame time that gives no finite rate keeps the last reading rather than "inf FPS".
    if (timer <= 0) Measure(dt, avgFramerate);
    m_Text->text = Readout();
}

std::string FPS::Readout() const {
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", double(avgFramerate));
    std::string out = display;
    for (size_t at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + std::char_traits<char>::length(number)))
        out.replace(at, 3, number);
    return out;
}

void FPS::Describe(Schema<FPS>& s) {
    s.Field("timer", &FPS::timer)
        .Field("refresh", &FPS::refresh)
        .Field("avgFramerate", &FPS::avgFramerate)
        .Field("display", &FPS::display)
        .Field("m_Text", &FPS::m_Text);
}

}  // namespace kokoro
