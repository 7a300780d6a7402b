// The player's money: loaded from the store when a day's first display starts (what the day earns
// stays for the rest of the day, from scene to scene), shown with a yen sign.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class Money : public Component {
public:
    static inline int _money = 0;
    Ref<Text> _text;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Money>& s);
};

}  // namespace kokoro
