// Keeps its object in the world: it remembers where the object last stood on the scenery, and
// when the object is ever found far below that (or nowhere at all), it puts it back there.
// Nothing in the school or the town should let her fall through, but a fall for ever would
// leave the day without an end, so the player and the bicycle both carry one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FallGuard : public Component {
public:
    // How far below the place it last stood the object may be before it is brought back: more
    // than any drop in the scenes (a floor of the school), less than a long way into the void.
    float Depth = 10;
    // Read-out: where it would be brought back to.
    Vector3 lastFooting;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<FallGuard>& s);
};

}  // namespace kokoro
