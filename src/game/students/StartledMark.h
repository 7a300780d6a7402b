// A startled witness: for as long as she stands startled, alive, the moment the player has to
// silence her or get away before she runs, the interface warns of her (WitnessPointer) at the
// point over her head this marks.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class StartledMark : public Component {
public:
    float height = 1.85f;  // where the warning points, above her feet: the top of her head
    bool isShown = false;  // warned of this frame

    void LateUpdate() override { isShown = Startled(); }
    // She stands startled now, alive.
    bool Startled() const;
    Vector3 MarkPoint() const { return transform().position() + Vector3{0, height, 0}; }

    static void Describe(Schema<StartledMark>& s);
};

}  // namespace kokoro
