// The frame-rate readout.
#include "game/settings/ShowFPS.h"

#include "game/settings/GameSettings.h"
#include "platform/core/GameObject.h"

namespace kokoro {

// Shows or hides the readout to match its setting, once in Start and again on each change.
ShowFPS::~ShowFPS() { Leave(); }

void ShowFPS::OnDestroy() { Leave(); }

void ShowFPS::Leave() {
    // The callback captures this object, so it is disconnected before the object goes; the zeroed
    // id makes a repeated call harmless.
    if (listener_) settings.ShowFPS.changed.Disconnect(listener_);
    listener_ = 0;
}

void ShowFPS::Start() {
    settings.ShowFPS.Read();
    Show();
    if (!listener_) listener_ = settings.ShowFPS.changed.Connect([this] { Show(); });
}

void ShowFPS::Show() {
    isShown = settings.ShowFPS.Stored() == 1;
    _readout->SetActive(isShown);
}

void ShowFPS::Describe(Schema<ShowFPS>& s) {
    s.Field("_readout", &ShowFPS::_readout).Field("isShown", &ShowFPS::isShown);
}

}  // namespace kokoro
