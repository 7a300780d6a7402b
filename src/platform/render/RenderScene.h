// The drawn things of one scene, listed as they join their objects, and the particles' clock.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class Scene;
class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class PromptLabel;
class Light;
class RenderSettings;
class LODGroup;
class ParticleSystem;

class RenderScene : public System {
public:
    explicit RenderScene(Scene& scene) : scene_(scene) {}

    void Add(Camera* c) { cameras.push_back(c); }
    void Add(MeshRenderer* r) { meshes.push_back(r); }
    void Add(SkinnedMeshRenderer* r) { skinned.push_back(r); }
    void Add(PromptLabel* l) { labels.push_back(l); }
    void Add(Light* l) { lights.push_back(l); }
    void Add(RenderSettings* s) { settings.push_back(s); }
    void Add(LODGroup* g) { lodGroups.push_back(g); }
    void Add(ParticleSystem* p) { particles.push_back(p); }

    // Particles move with the game's scaled time, after routines, with the animators.
    void Animate(float dt) override;

    // The first enabled light on an active object, or nullptr.
    Light* Sun() const;
    RenderSettings* Settings() const;
    Scene& scene() const { return scene_; }

    // In creation order; components are never removed (objects live as long as their scene).
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<SkinnedMeshRenderer*> skinned;
    std::vector<PromptLabel*> labels;
    std::vector<Light*> lights;
    std::vector<RenderSettings*> settings;
    std::vector<LODGroup*> lodGroups;
    std::vector<ParticleSystem*> particles;

private:
    Scene& scene_;
};

}  // namespace kokoro
