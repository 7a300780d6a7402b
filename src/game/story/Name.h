// The name the main menu greets the player by: typed into the name panel, confirmed with a short
// "Ok!", kept game-wide and in the settings store.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Button;
class InputField;

class Name : public Component {
public:
    static constexpr const char* kDefaultName = "Sakura";
    static constexpr float kOkAfter = 0.5f;  // the confirmation shows "Ok!" this long after Enter
    static constexpr float kOkFor = 2.f;     // and keeps it this long before the panel closes

    Ref<GameObject> _inputOBJ;
    Ref<InputField> _input;
    Ref<Button> _inputEnter;
    static inline std::string _PlayerName = kDefaultName;
    std::string _nameCheck;

    void Start() override;
    void Update() override;
    void OpenInput();
    void EnterName();

    // Text as it may be kept and drawn: every byte sequence that is not UTF-8 becomes U+FFFD.
    static std::string ValidUtf8(const std::string& text);

    static void Describe(Schema<Name>& s);

private:
    Routine Confirm();
};

}  // namespace kokoro
