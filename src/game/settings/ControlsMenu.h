// The Controls page of the settings: every action with its key and its gamepad button. Choosing
// an action waits for the next key or button (Escape cancels); one that another action already
// has is swapped with it, and the page says so. "Defaults" puts every binding back. The bindings
// are stored as the "Controls" entry, beside the game's own keys.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Button;
class Text;

class ControlsMenu : public Component {
public:
    Ref<GameObject> _controlsMenu;   // the page
    std::vector<Ref<Button>> _keys;  // one a row, in the actions' order: shows the key
    std::vector<Ref<Button>> _pads;  // the same rows: shows the gamepad button
    Ref<Text> _status;               // what the last choice did
    int waiting = -1;                // the action waiting for its key or button, or -1
    std::string status;

    void Update() override;
    void OnDestroy() override;
    void OpenControls(bool open);
    void Choose(int action);
    void Defaults();
    static void Describe(Schema<ControlsMenu>& s);

private:
    void Finish(const std::string& said);
    void Show();
    int shownVersion_ = -1;
};

}  // namespace kokoro
