// The on-screen clock: one clock minute per SecondsInMin of game time, with AM and PM.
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

    void Start() override { InicialSecond = SecondsInMin; }
    void Update() override;
    void EndDay();
    static void Describe(Schema<TimeNow>& s);
};

}  // namespace kokoro
