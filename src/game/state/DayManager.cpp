// School day, clock and money.
#include "game/state/DayManager.h"

#include "game/state/GameManager.h"
#include "game/violence/KillNpc.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void DayManager::Start() {
    if (Application::isMobilePlatform()) Test = false;
    else if (Test) Day = DayTest;
    if (Day == 1) {
        if (RivalsNames.empty()) throw MissingReference();
        _text->text = "Kill " + RivalsNames[0];
    }
    isRivalBury = false;
}

void DayManager::Update() {
    if (isRivalBury) {
        _text->text = "Finish Day";
    } else if (Day == 1) {
        if (Rivals.empty()) throw MissingReference();
        if (Ref<KillNpc>(Rivals[0]->GetComponent<KillNpc>())->isDead) _text->text = "Bury the body";
    }
}

void DayManager::RestartScene() { SceneManager::LoadScene("School"); }

void DayManager::Describe(Schema<DayManager>& s) {
    s.Field("_text", &DayManager::_text)
        .Field("RivalsNames", &DayManager::RivalsNames)
        .Field("Test", &DayManager::Test)
        .Field("DayTest", &DayManager::DayTest)
        .Field("Rivals", &DayManager::Rivals)
        .Field("isRivalBury", &DayManager::isRivalBury);
    s.Op("RestartScene", &DayManager::RestartScene).Static("Day", &DayManager::Day);
}

void FinishDay::OnTriggerStay(Collider& other) {
    // The name decides, not the tag.
    if (other.gameObject().name != "Player" || !ButtonLayer::GetKey(KeyCode::E)) return;
    if (_dayManager->isRivalBury) FinishToday();
    else if (!isSpriteActive) NotFinished();
}

void FinishDay::FinishToday() {
    Time::SetTimeScale(0);
    _imageFinish->SetActive(true);
    // The game manager holds the game at 0 from now on, instead of applying its speed again.
    GameManager::_endDay = true;
}

void FinishDay::NotFinished() {
    if (isSpriteActive) return;
    StartRoutine(WaitNotFinished());
    isSpriteActive = true;
}

Routine FinishDay::WaitNotFinished() {
    _spriteBalãoPlayer->SetActive(true);
    co_await WaitForSeconds{3};
    _spriteBalãoPlayer->SetActive(false);
    isSpriteActive = false;
}

void FinishDay::Describe(Schema<FinishDay>& s) {
    s.Field("_dayManager", &FinishDay::_dayManager)
        .Field("_imageFinish", &FinishDay::_imageFinish)
        .Field("_spriteBalãoPlayer", &FinishDay::_spriteBalãoPlayer)
        .Field("isSpriteActive", &FinishDay::isSpriteActive);
    s.Op("FinishToday", &FinishDay::FinishToday).Op("NotFinished", &FinishDay::NotFinished);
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

void Money::Start() {
    if (SettingsStore::HasKey("Money")) {
        _money = SettingsStore::GetInt("Money");
    } else {
        _money = 10;
        SettingsStore::SetInt("Money", 10);
    }
}

void Money::Update() { _text->text = std::to_string(_money) + " \u00a5"; }

void Money::Describe(Schema<Money>& s) { s.Field("_text", &Money::_text).Static("_money", &Money::_money); }

}  // namespace kokoro
