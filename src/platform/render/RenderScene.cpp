// The scene's drawn things.
#include "platform/render/RenderScene.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ParticleSystem.h"

namespace kokoro {

// Specks on an inactive object freeze where they are and resume later; a system that is merely
// disabled keeps ageing, though it is not drawn.
void RenderScene::Animate(float dt) {
    for (ParticleSystem* p : particles)
        if (p->gameObject().activeInHierarchy() && !p->gameObject().destroyed()) p->Simulate(dt);
}

Light* RenderScene::Sun() const {
    for (Light* l : lights)
        if (l->enabled && l->gameObject().activeInHierarchy() && !l->gameObject().destroyed()) return l;
    // SunOf() turns this null into a frame without sun or shadows.
    return nullptr;
}

// Unlike Sun(), this ignores `enabled`; on nullptr BuildFrame() falls back to default settings.
RenderSettings* RenderScene::Settings() const {
    for (RenderSettings* s : settings)
        if (s->gameObject().activeInHierarchy() && !s->gameObject().destroyed()) return s;
    return nullptr;
}

}  // namespace kokoro
