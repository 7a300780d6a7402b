// The settings panel's line under the resolution: a run given its own window (--windowed) keeps
// it, so the panel says the choice will wait for a full-screen start instead of seeming broken.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class WindowNote : public Component {
public:
    Ref<GameObject> _note;

    void Update() override;
    static void Describe(Schema<WindowNote>& s);
};

}  // namespace kokoro
