// Where the free-look rig sits on the main camera itself, a changing point cannot switch the rig's
// object off without switching the camera off: it switches off a stand-in instead (the object
// tagged "FreeLook"), and this turns the rig off and on as the stand-in goes off and on. Only the
// changes count, so the rig stays off when something else (the game-over view) turned it off; a
// switch that comes on later (the bedroom's, once she wakes) first gives the rig its stand-in's state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FreeLookCamera;

class FreeLookSwitch : public Component {
public:
    Ref<FreeLookCamera> _freeLook;
    Ref<GameObject> _standIn;

    void Start() override;
    void Update() override;
    static void Describe(Schema<FreeLookSwitch>& s);

private:
    bool wasOn_ = true;
};

}  // namespace kokoro
