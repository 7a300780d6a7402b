// A hint line that names the player's controls: written from her bindings and the device she
// plays with (her keys, or her gamepad's buttons), so that it names what she actually presses;
// rebuilt only when a binding or the device changes.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class KeyHint : public Component {
public:
    static constexpr const char* kSchool =
        "{Walk} walk  \u00b7  {Run} run  \u00b7  {Interact} take / carry / dig  \u00b7  {Kill} kill  \u00b7  {Drop} "
        "drop  "
        "\u00b7  {Crouch} crouch";

    Ref<Text> _text;
    // The hint with each control as a name in braces: {Walk} for the four walking keys (or the
    // stick), {Interact}, {Drop}, {Kill}, {Crouch}, {Run}, {Pause} for an action's key or button.
    std::string format = kSchool;

    void Update() override;
    // The format with the controls filled in; an unknown name stays as written.
    static std::string Compose(const std::string& format = kSchool);
    static void Describe(Schema<KeyHint>& s);

private:
    int shownVersion_ = -1;
    std::string shownFormat_;
};

}  // namespace kokoro
