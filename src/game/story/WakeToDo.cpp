// The wake-up walk's to-do list.
#include "game/story/WakeToDo.h"

#include "game/story/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Mirrors the menu's ChangeClothes flag into two text lines and two markers. Start saves the
// scene's words before the first Show, because Show overwrites them with a box in front. Update
// calls Show again only when the flag differs from isDressed.
constexpr float kDoneAlpha = 0.55f;  // a ticked step fades back behind the one still to do
}  // namespace

void WakeToDo::Start() {
    dressWords_ = _dress->text;
    leaveWords_ = _leave->text;
    Show();
}

void WakeToDo::Update() {
    if (_menu->ChangeClothes != isDressed) Show();
}

void WakeToDo::Show() {
    isDressed = _menu->ChangeClothes;
    // Built from the saved words, so repeated calls never stack up boxes.
    _dress->text = (isDressed ? kDone : kOpen) + dressWords_;
    _dress->color.a = isDressed ? kDoneAlpha : 1.f;
    _leave->text = kOpen + leaveWords_;
    _wardrobeMark->SetActive(!isDressed);
    _doorMark->SetActive(isDressed);
}

void WakeToDo::Describe(Schema<WakeToDo>& s) {
    s.Field("_menu", &WakeToDo::_menu)
        .Field("_dress", &WakeToDo::_dress)
        .Field("_leave", &WakeToDo::_leave)
        .Field("_wardrobeMark", &WakeToDo::_wardrobeMark)
        .Field("_doorMark", &WakeToDo::_doorMark)
        .Field("isDressed", &WakeToDo::isDressed);
}

}  // namespace kokoro
