// The fill bar that answers E held at a place that acts on it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Slider;

// The fill bar under the middle of the view that answers E held at a place that acts on it. The
// letter's and the desk's holds fill it as E is held; every other hold acts at once (digging,
// burying, cleaning, the doors, the gate, Kana's chat, the bicycle, the math class) and shows it
// full while E is held there and for a moment after.
class InteractBar : public Component {
public:
    Ref<Slider> _slider;
    float linger = 0.6f;  // real seconds the full bar stays after the last frame a hold acted
    float _left = 0;

    void LateUpdate() override;
    void Acted() { _left = linger; }
    // Tells the scene's bar (the object tagged "InteractSlider") that a hold acted this frame; a
    // scene without one shows nothing.
    static void Acted(Scene& scene);
    static void Describe(Schema<InteractBar>& s);
};

}  // namespace kokoro
