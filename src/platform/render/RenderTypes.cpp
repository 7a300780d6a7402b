// The rendering components, by the names scenes use.
#include "platform/render/RenderTypes.h"

#include "platform/data/Model.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace kokoro {

// Fills the shared Registry with the rendering component classes, each under a fixed string, and
// registers the model assets in the same pass, so it must run before scenes load.
void RegisterRenderTypes() {
    auto& r = Registry::Instance();
    r.Register<Camera>("Camera");
    // Renderer, the shared base, gets no name here; its concrete subclasses do.
    r.Register<MeshRenderer>("MeshRenderer");
    RegisterModelAssets();  // before any scene names a model
    r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.Register<PromptLabel>("PromptLabel");
    r.Register<Light>("Light");
    r.Register<RenderSettings>("RenderSettings");
    r.Register<LODGroup>("LODGroup");
    r.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace kokoro
