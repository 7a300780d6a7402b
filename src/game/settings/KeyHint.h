// The HUD's keyboard hint, written from the player's bindings so that it names the keys she
// actually presses; rebuilt only when a binding changes.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class KeyHint : public Component {
public:
    Ref<Text> _text;

    void Update() override;
    // "WASD walk  ·  Shift run  ·  E take / carry / dig  ·  F kill  ·  Q drop  ·  C crouch" with
    // the bound keys.
    static std::string Compose();
    static void Describe(Schema<KeyHint>& s);

private:
    int shownVersion_ = -1;
};

}  // namespace kokoro
