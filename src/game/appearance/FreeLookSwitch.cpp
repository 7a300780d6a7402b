// The free-look rig follows its stand-in.
#include "game/appearance/FreeLookSwitch.h"

#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"

namespace kokoro {

void FreeLookSwitch::Start() {
    wasOn_ = _standIn->activeInHierarchy();
    _freeLook->enabled = wasOn_;
}

void FreeLookSwitch::Update() {
    bool on = _standIn->activeInHierarchy();
    if (on != wasOn_) _freeLook->enabled = on;
    wasOn_ = on;
}

void FreeLookSwitch::Describe(Schema<FreeLookSwitch>& s) {
    s.Field("_freeLook", &FreeLookSwitch::_freeLook).Field("_standIn", &FreeLookSwitch::_standIn);
}

}  // namespace kokoro
