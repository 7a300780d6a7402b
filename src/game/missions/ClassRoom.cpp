// The math class.
#include "game/missions/ClassRoom.h"

#include "game/player/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Runs a timed round of sums. StartClass opens the screen, stops the player and draws a problem;
// CheckResult judges each answer, moves the score and the time, and draws the next; Update drains
// the time and calls FinishClass when it runs out. _time is both the clock and the bar's value,
// kept between 0 and 1 by Update. The answer methods may push it outside that range until then.
void SetWalking(GameObject& player, bool on) {
    Ref<PlayerController>(player.GetComponent<PlayerController>())->enabled = on;
}
}  // namespace

void ClassRoom::Start() {
    _time = 1;
    Record = 0;
}

void ClassRoom::OnTriggerStay(Collider& other) {
    if (other.gameObject().name == "Player" && ButtonLayer::GetKey(KeyCode::E) && !isClass && !_heldSinceStart) {
        // The board that opens is the hold's answer: the fill bar would only lie over its field.
        StartClass();
    }
}

void ClassRoom::StartClass() {
    _aulaImage->SetActive(true);
    SetWalking(*_player, false);
    MathClass();
    Log::Game("ClassStart!");
    isClass = true;
    _heldSinceStart = true;
}

void ClassRoom::MathClass() {
    int a = Random::Range(1, 10);
    int b = Random::Range(1, 10);
    int o = Random::Range(1, 4);
    char sign = '+';
    if (o == 1) {
        Result = a + b;
    } else if (o == 2) {
        sign = '-';
        // The result can be negative: 3 and 8 give -5, and the answer has to be typed with its
        // minus sign.
        Result = a - b;
    } else {
        sign = '*';
        Result = a * b;
    }
    _operator->text = std::string(1, sign);
    _firstNumberText->text = std::to_string(a);
    _secondNumberText->text = std::to_string(b);
}

void ClassRoom::CheckResult(std::string ResultNumber) {
    // Exactly the number as written, so " 7", "07" and "+7" are wrong answers.
    if (ResultNumber == std::to_string(Result)) {
        Log::Game("Number Right!");
        MathClass();
        Record += 1;
        // Update cuts the gain off at a full bar: from 0.5 this gives 1.2, which ends up as 1.
        _time += 0.7f;
    } else {
        Log::Game("Number Error!");
        MathClass();
        Record -= 1;
        // This can end the class: from 0.1 it leaves -0.1, and the next Update finishes.
        _time -= 0.2f;
    }
}

// Only changes the problem; unlike CheckResult, it leaves the score and the time alone.
// NumberError does the same.
void ClassRoom::NumberRight() {
    Log::Game("Number Right!");
    MathClass();
}

void ClassRoom::NumberError() {
    Log::Game("Number Error!");
    MathClass();
}

// Record is kept, so the score carries on into the next class; only Start sets it to zero. The
// time is refilled here because StartClass does not do it.
void ClassRoom::FinishClass() {
    _aulaImage->SetActive(false);
    SetWalking(*_player, true);
    _time = 1;
    isClass = false;
}

void ClassRoom::Update() {
    // A class that ends while E is still held does not open the next one; letting go does. The
    // pause panel reads every key as released, which is no letting go.
    if (_heldSinceStart && !ButtonLayer::GetKey(KeyCode::E) && !Input::paused() && !Input::blocked())
        _heldSinceStart = false;
    if (_aulaImage->activeInHierarchy()) {
        _timeSlider->value = _time;
        // speedTime is the share of the bar lost per second: at 1 a full bar lasts one second, at
        // 0.1 it lasts ten.
        if (_time > 0) _time -= speedTime * Time::deltaTime();
        if (_time <= 0) FinishClass();
    }
    _recordText->text = std::to_string(Record);
    // Clamped after the check for the end, so an overdrawn time has already closed the class and
    // been refilled.
    _time = _time < 0 ? 0 : (_time > 1 ? 1 : _time);
    // The slider's first child has to carry an Image, as its colour is set every frame. Exactly
    // 0.5 still counts as green.
    Ref<Transform> bar = _timeSlider->transform().GetChild(0);
    Ref<Image> tint = bar->gameObject().GetComponent<Image>();
    tint->color = _time < 0.5f ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
}

void ClassRoom::Describe(Schema<ClassRoom>& s) {
    s.Field("isClass", &ClassRoom::isClass)
        .Field("_aulaImage", &ClassRoom::_aulaImage)
        .Field("_player", &ClassRoom::_player)
        .Field("_firstNumberText", &ClassRoom::_firstNumberText)
        .Field("_secondNumberText", &ClassRoom::_secondNumberText)
        .Field("_operator", &ClassRoom::_operator)
        .Field("_recordText", &ClassRoom::_recordText)
        .Field("_timeSlider", &ClassRoom::_timeSlider)
        .Field("_time", &ClassRoom::_time)
        .Field("speedTime", &ClassRoom::speedTime)
        .Field("Result", &ClassRoom::Result)
        .Field("Record", &ClassRoom::Record);
    s.Op("StartClass", &ClassRoom::StartClass)
        .Op("MathClass", &ClassRoom::MathClass)
        .Op("CheckResult", &ClassRoom::CheckResult)
        .Op("NumberRight", &ClassRoom::NumberRight)
        .Op("NumberError", &ClassRoom::NumberError)
        .Op("FinishClass", &ClassRoom::FinishClass);
}

}  // namespace kokoro
