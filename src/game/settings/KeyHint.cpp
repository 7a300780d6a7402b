// The HUD's keyboard hint.
#include "game/settings/KeyHint.h"

#include "platform/input/Bindings.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Builds the hint line from the current key labels, which Update requests again only when the
// bindings' version differs from the one last shown.
std::string KeyHint::Compose() {
    auto key = [](Action a) { return Bindings::KeyLabel(Bindings::Key(a)); };
    // Four letters read as one word ("WASD"); longer names are spaced.
    std::string walk;
    // One longer name spaces all four: W, A, S, D give "WASD", but Up, A, S, D give "Up A S D". It
    // has to be settled in a pass of its own, before the first label is joined.
    bool letters = true;
    for (Action a : {Action::WalkForward, Action::WalkLeft, Action::WalkBack, Action::WalkRight})
        letters = letters && key(a).size() == 1;
    for (Action a : {Action::WalkForward, Action::WalkLeft, Action::WalkBack, Action::WalkRight})
        walk += (walk.empty() || letters ? "" : " ") + key(a);
    const char* dot = "  \u00b7  ";
    return walk + " walk" + dot + key(Action::Run) + " run" + dot + key(Action::Interact) + " take / carry / dig" +
           dot + key(Action::Kill) + " kill" + dot + key(Action::Drop) + " drop" + dot + key(Action::Crouch) +
           " crouch";
}

void KeyHint::Update() {
    if (shownVersion_ == Bindings::version()) return;
    shownVersion_ = Bindings::version();
    _text->text = Compose();
}

void KeyHint::Describe(Schema<KeyHint>& s) { s.Field("_text", &KeyHint::_text); }

}  // namespace kokoro
