// The money display.
#include "game/state/Money.h"

#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Loads the balance, or stores a starting 10 when there is no entry, into a static total that
// Update redraws every frame. Later changes to the total are not stored here.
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
