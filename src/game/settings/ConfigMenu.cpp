// Graphics settings.
#include "game/settings/ConfigMenu.h"

#include <string>

#include "game/settings/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Ties a resolution dropdown and a shadows toggle to the settings store. Start fills the widgets,
// applies both stored values and connects listeners; ChangeRes and ChangeShadows then write the
// player's choice to the store, whose change signals run the Apply methods. The listeners capture
// this, so Leave must disconnect them before the object goes.
ConfigMenu::~ConfigMenu() { Leave(); }

void ConfigMenu::OnDestroy() { Leave(); }

void ConfigMenu::Leave() {
    if (resolutionListener_) settings.Resolution.changed.Disconnect(resolutionListener_);
    if (shadowsListener_) settings.Shadows.changed.Disconnect(shadowsListener_);
    // Zero means not connected, so the destructor can call Leave again after OnDestroy without
    // disconnecting twice.
    resolutionListener_ = shadowsListener_ = 0;
}

void ConfigMenu::Start() {
    Resolution native = Screen::currentResolution();
    ScreenWidth = native.width;
    ScreenHeight = native.height;
    std::string label = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "(Native)";
    // A shorter option list grows to five entries so that index 4 exists; a longer one keeps its
    // length.
    if (int(Resolution_drop->options.size()) <= kNativeIndex) Resolution_drop->options.resize(kNativeIndex + 1);
    Resolution_drop->options[kNativeIndex] = label;

    // Shown without notifying: the change binding would store the (clamped) index, and a stored
    // value the dropdown cannot show must stay as it is.
    Resolution_drop->SetValueWithoutNotify(settings.Resolution.Read());

    int shadows = settings.Shadows.Read();
    // A value other than 0 or 1 leaves the toggle as it was.
    if (shadows == 1) _shadowsToggle->SetIsOnWithoutNotify(true);
    else if (shadows == 0) _shadowsToggle->SetIsOnWithoutNotify(false);

    ApplyResolution();
    ApplyShadows();
    if (!resolutionListener_) resolutionListener_ = settings.Resolution.changed.Connect([this] { ApplyResolution(); });
    if (!shadowsListener_) shadowsListener_ = settings.Shadows.changed.Connect([this] { ApplyShadows(); });
}

bool ConfigMenu::SizeOf(int index, ScreenSize& out) const {
    // Index 1 gives 1280 by 720 and index 4 the size Start recorded; 5 or -1 leaves out untouched.
    if (index >= 0 && index < kNativeIndex) {
        out = kResolutions[index];
        return true;
    }
    if (index == kNativeIndex) {
        out = {ScreenWidth, ScreenHeight};
        return true;
    }
    return false;
}

void ConfigMenu::ApplyResolution() {
    if (!isActiveAndEnabled()) return;
    ScreenSize size;
    if (settings.Resolution.Has() && SizeOf(settings.Resolution.Stored(), size))
        Screen::SetResolution(size.width, size.height, true);
}

void ConfigMenu::ApplyShadows() {
    if (!isActiveAndEnabled()) return;
    // With nothing stored, -1 fails the test below and _shadow keeps its value.
    int shadows = settings.Shadows.Has() ? settings.Shadows.Stored() : -1;
    if (shadows == 0 || shadows == 1) _shadow = shadows == 1;
}

void ConfigMenu::ChangeRes() {
    res = Resolution_drop->value;
    settings.Resolution.Set(res);
}

void ConfigMenu::OpenConfig(bool open) { _configMenu->SetActive(open); }

void ConfigMenu::ChangeShadows() {
    bool on = _shadowsToggle->isOn;
    settings.Shadows.Set(on ? 1 : 0);
    // Set here as well because ApplyShadows returns early while the component is inactive.
    _shadow = on;
}

void ConfigMenu::Describe(Schema<ConfigMenu>& s) {
    s.Field("_configMenu", &ConfigMenu::_configMenu)
        .Field("Resolution_drop", &ConfigMenu::Resolution_drop)
        .Field("_shadowsToggle", &ConfigMenu::_shadowsToggle)
        .Field("ScreenWidth", &ConfigMenu::ScreenWidth)
        .Field("ScreenHeight", &ConfigMenu::ScreenHeight)
        .Field("res", &ConfigMenu::res);
    s.Op("ChangeRes", &ConfigMenu::ChangeRes)
        .Op("OpenConfig", &ConfigMenu::OpenConfig)
        .Op("ChangeShadows", &ConfigMenu::ChangeShadows);
    s.Static("_shadow", &ConfigMenu::_shadow);
}

}  // namespace kokoro
