// The scene-wide look: ambient light, sky colours and distance fog.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;

// One per scene (the first active one counts); without it the defaults below hold.
class RenderSettings : public Component {
public:
    Color ambientSky{0.55f, 0.62f, 0.75f, 1};    // light from above on shaded sides
    Color ambientGround{0.36f, 0.33f, 0.3f, 1};  // bounce from below
    float ambientIntensity = 0.55f;
    Color skyTop{0.36f, 0.58f, 0.86f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.94f, 1};
    bool fog = true;
    float fogDensity = 0.012f;  // exponential squared, fades toward the horizon colour
    float shadowDistance = 30;  // how far from the camera shadows reach

    void OnAttached() override;
    static void Describe(Schema<RenderSettings>& s);
};

}  // namespace kokoro
