// A shoulder or hip joint of the ragdoll.
#pragma once

#include "platform/physics/Joint.h"

namespace kokoro {

template <class T>
class Schema;

// A cone-twist joint, for shoulders and hips: twist about `axis` within [lowTwistLimit,
// highTwistLimit], swing within swing1Limit (about swingAxis) and swing2Limit (the third axis).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
    static void Describe(Schema<CharacterJoint>& s);
};

}  // namespace kokoro
