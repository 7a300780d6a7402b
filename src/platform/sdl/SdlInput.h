// The SDL event pump as an input source: keyboard, mouse, wheel, touch (as the pointer),
// gamepads and the window's close button. Every event also goes to the window first (its size,
// the interface's pointer listeners).
#pragma once

#include "platform/input/Input.h"

namespace kokoro {

class SdlInputSource : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    void Poll() override;

    // Sticks inside this radius read as centred.
    static constexpr float kDeadZone = 0.2f;

private:
    void* controller_ = nullptr;  // SDL_GameController*
    int controllerId_ = -1;
};

}  // namespace kokoro
