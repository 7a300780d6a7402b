// The money display.
#include "game/state/Money.h"

#include "game/settings/GameSettings.h"
#include "game/state/DayState.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void Money::Start() {
    // What today's missions paid stays hers for the rest of the day, in the town and back; only
    // a new day starts again from the stored amount.
    if (Today::day.underWay) return;
    _money = settings.Money.Read();
}

void Money::Update() { _text->text = std::to_string(_money) + " \u00a5"; }

void Money::Describe(Schema<Money>& s) { s.Field("_text", &Money::_text).Static("_money", &Money::_money); }

}  // namespace kokoro
