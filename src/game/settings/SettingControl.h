// Puts one setting of the table on a widget of a panel, a toggle, a slider or a dropdown: the
// widget shows the setting's value (its default for a value it does not offer) from the scene's
// start, closed panel or not, stores what the player picks, and follows the setting when anything
// else changes it. A setting needs no operation of its own to be on the panel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class SettingBase;
class Widget;

class SettingControl : public Component {
public:
    std::string setting;  // the setting's key in the table
    Ref<Widget> _widget;  // on the panel; this component sits where it is started with the scene

    ~SettingControl() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(Schema<SettingControl>& s);

private:
    void Show();
    void Take(const Arg& picked);
    void Leave();

    SettingBase* setting_ = nullptr;
    int listener_ = 0;
};

}  // namespace kokoro
