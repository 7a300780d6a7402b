// The frame-rate readout: the frames drawn in a real second, whatever the game's speed.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class FPS : public Component {
public:
    float timer = 0;
    float refresh = 0;
    float avgFramerate = 0;
    std::string display = "{0} FPS";
    Ref<Text> m_Text;

    void Update() override;
    // The frames drawn in a real second for a smoothed real frame time, whatever the game's speed
    // (the pause panel's slow motion and a day that stands still are drawn as fast as any);
    // false when the time does not give a finite rate (a frame time of 0).
    static bool Measure(float realDt, float& rate);
    // `display` with "{0}" replaced by the rate as a plain whole number.
    std::string Readout() const;
    static void Describe(Schema<FPS>& s);
};

}  // namespace kokoro
