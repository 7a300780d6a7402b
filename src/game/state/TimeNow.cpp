// The on-screen clock.
#include "game/state/TimeNow.h"

#include "game/state/DayState.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Any hour the scene gives, on the dial: 13 is 1, 0 is 12.
int OnTheDial(int hour) {
    int h = ((hour % 12) + 12) % 12;
    return h == 0 ? 12 : h;
}
}  // namespace

void TimeNow::Start() {
    InicialSecond = SecondsInMin;
    // The day's clock has ticked in another scene today: it takes up from there.
    const KeptClock& day = Today::day.clock;
    if (Today::day.underWay && day.running) {
        HourInt = day.HourInt;
        FirstMinSlot = day.FirstMinSlot;
        SecondMinSlot = day.SecondMinSlot;
        AmPm = day.AmPm;
        LastChange = day.LastChange;
    }
}

void TimeNow::Update() {
    // At time scale 0 the threshold is infinite and the clock stands still.
    SecondsInMin = InicialSecond / Time::timeScale();
    if (Time::time() - LastChange > SecondsInMin) {
        bool newHour = false;
        if (++SecondMinSlot >= 10) {
            SecondMinSlot = 0;
            if (++FirstMinSlot >= 6) {
                FirstMinSlot = 0;
                HourInt++;
                newHour = true;
            }
        }
        if (newHour) {
            // A 12-hour dial: after 12:59 comes 1:00, and the marker turns as twelve o'clock begins.
            HourInt = OnTheDial(HourInt);
            if (HourInt == 12) AmPm = AmPm == "AM" ? "PM" : "AM";
        }
        LastChange = Time::time();
    }
    if (Today::day.underWay)
        Today::day.clock = KeptClock{true, HourInt, FirstMinSlot, SecondMinSlot, AmPm, LastChange};
    textTime->text = std::to_string(OnTheDial(HourInt)) + ":" + std::to_string(FirstMinSlot) +
                     std::to_string(SecondMinSlot) + AmPm;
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
