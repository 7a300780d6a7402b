// Marks a student the player can talk to, and holds the prompt marker above her head.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Talk : public Component {
public:
    Ref<GameObject> _letraE;  // shown and hidden through its renderer; the object stays active
    bool isTalking = false;
    bool _hi = false;
    bool _com = false;
    bool _time = false;
    bool _followPlayer = false;
    float _timeWait = 0;

    void LetraAc();
    void LetraDe();
    static void Describe(Schema<Talk>& s);

private:
    void MoveToRoof() {}
};

// The renderer of a prompt marker, switched on or off; a marker without one is a setup error.
void SetMarkerShown(GameObject& marker, bool shown);

}  // namespace kokoro
