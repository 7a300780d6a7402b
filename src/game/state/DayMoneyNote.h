// The end-of-day screen's word on the day's money: what the missions paid today is hers only for
// the day; every new day (Play again, the menu, the next start) begins with the stored amount.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class DayMoneyNote : public Component {
public:
    Ref<Text> _text;

    void Update() override;
    // The note for a day that ends with `money` when every day starts with `start`.
    static std::string Words(int money, int start);
    static void Describe(Schema<DayMoneyNote>& s);
};

}  // namespace kokoro
