// The warning over a startled witness: a "!" over her head for as long as she stands startled,
// the moment the player has to silence her or get away before she runs.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class StartledMark : public Component {
public:
    Ref<GameObject> _mark;  // the prompt label over her head; shown through its renderer
    bool isShown = false;

    void LateUpdate() override;
    // She stands startled now, alive: what the mark and the screen's edge warn of.
    bool Startled() const;
    // Where the mark floats, in the world.
    Vector3 MarkPoint() const;

    static void Describe(Schema<StartledMark>& s);
};

}  // namespace kokoro
