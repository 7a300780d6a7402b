// Eyes for a character: fires its bound event when an object with a given tag is within a
// distance and a view angle and no wall hides it, optionally only while a bool animation
// parameter of that object is true. Students bind it to their own alarm.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class SightSensor : public Component {
public:
    std::string targetTag = "Player";
    float distance = 10;
    float viewAngle = 120;          // the whole cone, degrees, around the object's forward
    Vector3 eyeOffset{0, 1.5f, 0};  // from the object's origin, in its own space
    Vector3 targetOffset{0, 1, 0};  // the point looked at on the target, in world units above it
    // Only while this bool parameter of the target's Animator is true; empty: always.
    std::string whileParameter;
    // Layers that hide what lies behind them.
    int blockingMask = ~0;
    Event onSeen;
    // Seen this frame (written every frame, for the dump and the tests).
    bool sees = false;
    int timesSeen = 0;

    void Update() override;
    static void Describe(Schema<SightSensor>& s);

    // True when `target` is seen right now under this sensor's rules.
    bool CanSee(GameObject& target) const;

private:
    const std::vector<GameObject*>* candidates_ = nullptr;
    std::string candidatesTag_;
};

void RegisterSenseTypes();

}  // namespace kokoro
