// The probe straight ahead of the player: finds the student she faces, shows that student's kill
// prompt while she is armed, and starts the kill on F.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class PlayerRaycast : public Component {
public:
    Ref<Transform> _rayOrigin;
    float Distance = 10;
    int _studentLayer = 0;
    static inline bool isColliderInStudant = false;
    static inline bool isColliderTalk = false;

    void Update() override { Raycast(); }
    static void Describe(Schema<PlayerRaycast>& s);

private:
    void Raycast();
};

// The conversation test: a student the player could talk to (she carries Talk, is alive, not
// sitting and not fleeing; the player is unarmed and not riding, killing or talking). A student
// with Talk but without KillNpc, NPC or an animator is a setup error.
bool CanTalkTo(GameObject& student, bool playerArmed);

}  // namespace kokoro
