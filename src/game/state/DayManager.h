// The school day: the day counter, the day's objective line, the finish point, the clock and
// the money on the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class DayManager : public Component {
public:
    static inline int Day = 0;
    Ref<Text> _text;
    std::vector<std::string> RivalsNames;
    bool Test = false;
    int DayTest = 0;
    std::vector<Ref<GameObject>> Rivals;
    bool isRivalBury = false;

    void Start() override;
    void Update() override;
    void RestartScene();
    static void Describe(Schema<DayManager>& s);
};

// The finish point: E held inside it ends the day once the rival is buried; before that the
// player's speech balloon shows for 3 s.
class FinishDay : public Component {
public:
    Ref<DayManager> _dayManager;
    Ref<GameObject> _imageFinish;
    Ref<GameObject> _spriteBalãoPlayer;
    bool isSpriteActive = false;

    void OnTriggerStay(Collider& other) override;
    void FinishToday();
    void NotFinished();
    static void Describe(Schema<FinishDay>& s);

private:
    Routine WaitNotFinished();
};

// The on-screen clock: one clock minute per SecondsInMin of game time, with AM and PM.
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

// The player's money: loaded from the store when the display starts, shown with a yen sign.
class Money : public Component {
public:
    static inline int _money = 0;
    Ref<Text> _text;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Money>& s);
};

}  // namespace kokoro
