// The line that announces what she achieved.
#include "game/settings/Announce.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Shows a card with one line of text and hides it after a countdown in unscaled time. Show fills
// the card and restarts the countdown, Update runs it down, and Start hides the card unless a
// countdown is already running.
void Announce::Start() {
    if (_left <= 0) _card->SetActive(false);
}

void Announce::Update() {
    if (_left <= 0) return;
    _left -= Time::unscaledDeltaTime();
    if (_left <= 0) _card->SetActive(false);
}

void Announce::Show(std::string line) {
    _text->text = std::move(line);
    _card->SetActive(true);
    _left = seconds;
}

void Announce::Describe(Schema<Announce>& s) {
    s.Field("_card", &Announce::_card)
        .Field("_text", &Announce::_text)
        .Field("seconds", &Announce::seconds)
        .Field("_left", &Announce::_left);
    s.Op("Show", &Announce::Show);
}

}  // namespace kokoro
