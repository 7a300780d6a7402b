// The sun.
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderScene.h"

namespace kokoro {

// Adds the light to its scene's RenderScene when attached, and describes its colour, intensity and
// shadow settings to the schema by name.
void Light::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void Light::Describe(Schema<Light>& s) {
    s.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadows", &Light::shadows);
}

}  // namespace kokoro
