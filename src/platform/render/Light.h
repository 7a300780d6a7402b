// The sun: the one directional light of a scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;

// A directional light shining along its object's forward direction.
class Light : public Component {
public:
    Color color{1.f, 0.94f, 0.82f, 1};
    float intensity = 1.1f;
    float shadowStrength = 0.8f;  // 0 no darkening in shadow, 1 only ambient light there
    bool shadows = true;          // casts a shadow map at all

    void OnAttached() override;
    static void Describe(Schema<Light>& s);
};

}  // namespace kokoro
