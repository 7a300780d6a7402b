// Plays its sound once each time the watched animator's "Kill" turns on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;

class KillSound : public Component {
public:
    Ref<Animator> _anim;
    bool isKill = false;

    void Update() override;
    void LateUpdate() override;
    static void Describe(Schema<KillSound>& s);
};

}  // namespace kokoro
