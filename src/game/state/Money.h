// The player's money: loaded from the store when the display starts, shown with a yen sign.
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
