// The on-screen clock.
#include "game/state/TimeNow.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Advances a clock kept as separate digits, by at most one minute per frame, and rebuilds its text
// every frame. The threshold is worked out afresh from InicialSecond, which Start saved from
// SecondsInMin, so the division by the time scale never compounds.
void TimeNow::Update() {
    // At time scale 0 the threshold is infinite and the clock stands still.
    SecondsInMin = InicialSecond / Time::timeScale();
    if (Time::time() - LastChange > SecondsInMin) {
        bool newHour = false;
        // The carry runs from the last digit up: 11:59AM takes the 9 to 10 and so to 0, the 5 to 6
        // and so to 0, and the hour to 12, which flips the suffix to give 12:00PM.
        if (++SecondMinSlot >= 10) {
            SecondMinSlot = 0;
            if (++FirstMinSlot >= 6) {
                FirstMinSlot = 0;
                HourInt++;
                newHour = true;
            }
        }
        if (newHour && HourInt == 12) AmPm = AmPm == "AM" ? "PM" : "AM";
        LastChange = Time::time();
    }
    textTime->text =
        std::to_string(HourInt) + ":" + std::to_string(FirstMinSlot) + std::to_string(SecondMinSlot) + AmPm;
}

void TimeNow::EndDay() { SceneManager::LoadScene("MainMenu"); }

void TimeNow::Describe(Schema<TimeNow>& s) {
    s.Field("LastChange", &TimeNow::LastChange)
        .Field("SecondsInMin", &TimeNow::SecondsInMin)
        .Field("HourInt", &TimeNow::HourInt)
        .Field("FirstMinSlot", &TimeNow::FirstMinSlot)
        .Field("SecondMinSlot", &TimeNow::SecondMinSlot)
        .Field("textTime", &TimeNow::textTime)
        .Field("AmPm", &TimeNow::AmPm)
        .Field("InicialSecond", &TimeNow::InicialSecond);
    s.Op("EndDay", &TimeNow::EndDay);
}

}  // namespace kokoro
