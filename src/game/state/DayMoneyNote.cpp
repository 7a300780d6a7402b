// The end-of-day money note.
#include "game/state/DayMoneyNote.h"

#include "game/state/Money.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

std::string DayMoneyNote::Words(int money, int start) {
    std::string next = "Every new day starts with " + std::to_string(start) + " \u00a5.";
    if (money <= start) return next;
    return "You earned " + std::to_string(money - start) + " \u00a5 today; it is not kept. " + next;
}

void DayMoneyNote::Update() {
    // The stored amount is what every day's money display starts from.
    int start = SettingsStore::HasKey("Money") ? SettingsStore::GetInt("Money") : 10;
    _text->text = Words(Money::_money, start);
}

void DayMoneyNote::Describe(Schema<DayMoneyNote>& s) { s.Field("_text", &DayMoneyNote::_text); }

}  // namespace kokoro
