// The scene's look settings.
#include "platform/render/RenderSettings.h"

#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderScene.h"

namespace kokoro {

// The order of joining decides which settings win, since RenderScene::Settings() takes the first
// active entry.
void RenderSettings::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void RenderSettings::Describe(Schema<RenderSettings>& s) {
    // Values are not limited here: FillEnvironment() raises negative ambientIntensity and
    // fogDensity to 0 and shadowDistance to at least 1, so a shadowDistance of 0.5 draws as 1.
    s.Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("ambientIntensity", &RenderSettings::ambientIntensity)
        .Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("fog", &RenderSettings::fog)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("shadowDistance", &RenderSettings::shadowDistance);
}

}  // namespace kokoro
