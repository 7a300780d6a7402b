// The Controls page.
#include "game/settings/ControlsMenu.h"

#include "game/settings/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Rebinds one action at a time. Choose sets waiting and turns input capture on, Update polls for
// the captured key or button, binds it and stores the serialized bindings, and Finish ends the
// wait, turns capture off and redraws. Show also runs when the bindings' version has moved on.
bool Valid(int action) { return action >= 0 && action < Bindings::kActions; }
}  // namespace

void ControlsMenu::OpenControls(bool open) {
    // Closing in the middle of a wait must release the capture, or input would stay captured with
    // the page hidden.
    if (!open && waiting >= 0) Finish("Nothing changed");
    _controlsMenu->SetActive(open);
    if (open) {
        status.clear();
        Show();
    }
}

void ControlsMenu::Choose(int action) {
    if (!Valid(action)) return;
    waiting = action;
    Input::SetCapturing(true);
    status = std::string("Press a key or a button for ") + Bindings::ActionLabel(Action(action)) + " (Escape cancels)";
    Show();
}

void ControlsMenu::Defaults() {
    // Finish comes first because it overwrites status, which is set to its final text below.
    if (waiting >= 0) Finish("");
    Bindings::ResetDefaults();
    settings.Controls.Set(Bindings::Serialize());
    status = "Every control is back to its default";
    Show();
}

void ControlsMenu::Finish(const std::string& said) {
    waiting = -1;
    Input::SetCapturing(false);
    status = said;
    Show();
}

void ControlsMenu::Update() {
    // The page can also disappear without OpenControls, for example when a parent is deactivated;
    // the wait ends then too.
    if (waiting >= 0 && !_controlsMenu->activeInHierarchy()) Finish("");
    if (waiting >= 0) {
        Action a = Action(waiting);
        KeyCode key = Input::capturedKey();
        PadButton pad = Input::capturedPad();
        // Escape is tested first, so it cancels and is not bound here; a key wins over a button
        // captured in the same frame.
        if (key == KeyCode::Escape) {
            Finish("Nothing changed");
        } else if (key != KeyCode::None) {
            // Read before binding, because a swap hands this key to the other action. With Q here
            // and E on another action, choosing E leaves the other on Q.
            KeyCode old = Bindings::Key(a);
            Action other = Bindings::BindKey(a, key);
            settings.Controls.Set(Bindings::Serialize());
            std::string said = std::string(Bindings::ActionLabel(a)) + ": " + Bindings::KeyLabel(key);
            if (other != Action::Count)
                said += ". " + Bindings::KeyLabel(key) + " was " + Bindings::ActionLabel(other) + "'s: swapped, " +
                        Bindings::ActionLabel(other) + " now uses " + Bindings::KeyLabel(old);
            Finish(said);
        } else if (pad != PadButton::None) {
            // Read before binding for the same reason as the key above.
            PadButton old = Bindings::Pad(a);
            Action other = Bindings::BindPad(a, pad);
            settings.Controls.Set(Bindings::Serialize());
            std::string said = std::string(Bindings::ActionLabel(a)) + ": button " + Bindings::PadName(pad);
            if (other != Action::Count)
                said += ". " + std::string(Bindings::PadName(pad)) + " was " + Bindings::ActionLabel(other) +
                        "'s: swapped, " + Bindings::ActionLabel(other) + " now uses " + Bindings::PadName(old);
            Finish(said);
        }
    }
    // Picks up bindings changed elsewhere; after Finish the versions already match, so nothing is
    // drawn twice.
    if (shownVersion_ != Bindings::version()) Show();
}

void ControlsMenu::OnDestroy() {
    if (waiting >= 0) Input::SetCapturing(false);
}

void ControlsMenu::Show() {
    shownVersion_ = Bindings::version();
    // Bounded by the list and by the action count, so a list of another length is not overrun.
    for (size_t i = 0; i < _keys.size() && Valid(int(i)); ++i)
        _keys[i]->label = int(i) == waiting ? "..." : Bindings::KeyLabel(Bindings::Key(Action(i)));
    for (size_t i = 0; i < _pads.size() && Valid(int(i)); ++i)
        _pads[i]->label = int(i) == waiting ? "..." : Bindings::PadName(Bindings::Pad(Action(i)));
    _status->text = status;
}

void ControlsMenu::Describe(Schema<ControlsMenu>& s) {
    s.Field("_controlsMenu", &ControlsMenu::_controlsMenu)
        .Field("_keys", &ControlsMenu::_keys)
        .Field("_pads", &ControlsMenu::_pads)
        .Field("_status", &ControlsMenu::_status)
        .Field("waiting", &ControlsMenu::waiting)
        .Field("status", &ControlsMenu::status)
        .Op("OpenControls", &ControlsMenu::OpenControls)
        .Op("Choose", &ControlsMenu::Choose)
        .Op("Defaults", &ControlsMenu::Defaults);
}

}  // namespace kokoro
