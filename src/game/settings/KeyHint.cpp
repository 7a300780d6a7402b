// The hint lines that name the player's controls.
#include "game/settings/KeyHint.h"

#include <cctype>

#include "platform/input/Bindings.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Turns a hint format into the line shown on screen. Compose copies the format character by
// character and swaps each known name in braces for the player's current control. Update runs it
// again only when the bindings' version or the format differs from the pair used last time, so the
// cached pair must be written together with the text.
std::string KeyHint::Compose(const std::string& format) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += format[i];
            continue;
        }
        // For "{Run} run", i is 0 and close is 4, so the name is the 3 characters "Run".
        std::string name = format.substr(i + 1, close - i - 1);
        std::string shown;
        if (name == "Walk") {
            shown = Bindings::ShownWalk();
            // "the left stick walk" reads wrong at the start of a hint: "Left stick walk".
            if (out.empty() && shown.rfind("the ", 0) == 0) {
                shown = shown.substr(4);
                shown[0] = char(std::toupper(static_cast<unsigned char>(shown[0])));
            }
        } else {
            for (int a = 0; a < Bindings::kActions; ++a)
                if (name == Bindings::ActionName(Action(a))) shown = Bindings::Shown(Action(a));
        }
        // Copying just the brace lets the following passes copy the rest, so an unknown "{Foo}"
        // comes out whole.
        if (shown.empty()) {
            out += format[i];
            continue;
        }
        out += shown;
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    return out;
}

void KeyHint::Update() {
    if (shownVersion_ == Bindings::shownVersion() && shownFormat_ == format) return;
    shownVersion_ = Bindings::shownVersion();
    shownFormat_ = format;
    _text->text = Compose(format);
}

void KeyHint::Describe(Schema<KeyHint>& s) { s.Field("_text", &KeyHint::_text).Field("format", &KeyHint::format); }

}  // namespace kokoro
