// A knee or elbow joint of the ragdoll.
#pragma once

#include "platform/physics/Joint.h"

namespace kokoro {

template <class T>
class Schema;

// A hinge, for knees and elbows: rotation about `axis` only, within [minAngle, maxAngle].
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minAngle = -90;
    float maxAngle = 0;
    static void Describe(Schema<HingeJoint>& s);
};

}  // namespace kokoro
