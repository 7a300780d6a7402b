// The frame-rate switch of the settings panel: the readout is hidden until the player asks for
// it, and her choice is kept in the store ("ShowFPS", 0 or 1) for the next start.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Toggle;

class ShowFPS : public Component {
public:
    Ref<Toggle> _toggle;
    Ref<GameObject> _readout;
    bool isShown = false;

    void Start() override;
    // The toggle's change calls it: shows or hides the readout and stores the choice.
    void Switch();
    static void Describe(Schema<ShowFPS>& s);
};

}  // namespace kokoro
