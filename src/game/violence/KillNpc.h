// A student's death: the flag every other part reads, and the kill prompt's switches.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class KillNpc : public Component {
public:
    // The student has been killed; never goes back to false.
    bool isDead = false;
    static void Describe(Schema<KillNpc>& s) { s.Field("isDead", &KillNpc::isDead); }
};

}  // namespace kokoro
