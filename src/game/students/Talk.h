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

// Switches a head-aim object on while the player is close, and off once when she leaves.
class Interest : public Component {
public:
    Ref<GameObject> _headAim;
    Ref<GameObject> _player;
    float Distance = 1;
    bool isAim = false;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Interest>& s);
};

// Plays its sound once each time the watched animator's "Kill" turns on.
class Animator;
class KillSound : public Component {
public:
    Ref<Animator> _anim;
    bool isKill = false;

    void Update() override;
    void LateUpdate() override;
    static void Describe(Schema<KillSound>& s);
};

// The renderer of a prompt marker, switched on or off; a marker without one is a setup error.
void SetMarkerShown(GameObject& marker, bool shown);

}  // namespace kokoro
