// The on-screen clock: one clock minute per SecondsInMin of game time, on a 12-hour dial with AM
// and PM. While a day is under way it is the day's clock: the school's and the town's show the
// same hour, and it runs on from one scene into the next.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class TimeNow : public Component {
public:
    float LastChange = 0;
    float SecondsInMin = 0;
    int HourInt = 0;
    int FirstMinSlot = 0;
    int SecondMinSlot = 0;
    Ref<Text> textTime;
    std::string AmPm;
    float InicialSecond = 0;

    void Start() override;
    void Update() override;
    void EndDay();
    static void Describe(Schema<TimeNow>& s);
};

}  // namespace kokoro
