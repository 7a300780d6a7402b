// The frame-rate switch.
#include "game/settings/ShowFPS.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void ShowFPS::Start() {
    if (!SettingsStore::HasKey("ShowFPS")) SettingsStore::SetInt("ShowFPS", 0);
    isShown = SettingsStore::GetInt("ShowFPS") == 1;
    // Showing the stored choice is not a change: the toggle's binding must not store it again.
    _toggle->SetIsOnWithoutNotify(isShown);
    _readout->SetActive(isShown);
}

void ShowFPS::Switch() {
    isShown = _toggle->isOn;
    SettingsStore::SetInt("ShowFPS", isShown ? 1 : 0);
    _readout->SetActive(isShown);
}

void ShowFPS::Describe(Schema<ShowFPS>& s) {
    s.Field("_toggle", &ShowFPS::_toggle).Field("_readout", &ShowFPS::_readout).Field("isShown", &ShowFPS::isShown);
    s.Op("Switch", &ShowFPS::Switch);
}

}  // namespace kokoro
