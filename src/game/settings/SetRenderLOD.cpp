// The level of detail of scenery.
#include "game/settings/SetRenderLOD.h"

#include "platform/core/GameObject.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Renderer.h"

namespace kokoro {

namespace {
// Gives renderers a level-of-detail group with a single level, so that they are dropped below
// kTransitionHeight. Start handles either this object alone or, with MultiRendersInChild, the
// object of every renderer it finds in the hierarchy.
std::vector<Renderer*> Raw(const std::vector<Ref<Renderer>>& refs) {
    std::vector<Renderer*> out;
    for (auto& r : refs) out.push_back(r.get());
    return out;
}
std::vector<Ref<Renderer>> RenderersOn(const GameObject& go) {
    std::vector<Ref<Renderer>> out;
    for (Renderer* r : go.GetComponents<Renderer>()) out.emplace_back(r);
    return out;
}
// An existing group is reused, so its levels are replaced and no second group is added.
LODGroup& GroupOn(GameObject& go) {
    if (auto* g = go.GetComponent<LODGroup>()) return *g;
    return go.AddComponent<LODGroup>();
}
}  // namespace

void SetRenderLOD::Start() {
    if (!MultiRendersInChild) {
        _lod = &GroupOn(gameObject());
        _render = RenderersOn(gameObject());
        _lod->SetLODs({LOD(kTransitionHeight, Raw(_render))});
        return;
    }
    std::vector<Renderer*> found = gameObject().GetComponentsInChildren<Renderer>();
    RendersNumbers = int(found.size());
    for (Renderer* r : found) {
        // Both fields are overwritten on each pass and end up describing the last renderer's
        // object. Two renderers on one object set the same group twice with the same list.
        _lod = &GroupOn(r->gameObject());
        _render = RenderersOn(r->gameObject());
        _lod->SetLODs({LOD(kTransitionHeight, Raw(_render))});
        _lod->size = 1;
    }
}

void SetRenderLOD::Describe(Schema<SetRenderLOD>& s) {
    s.Field("_lod", &SetRenderLOD::_lod)
        .Field("_render", &SetRenderLOD::_render)
        .Field("MultiRendersInChild", &SetRenderLOD::MultiRendersInChild)
        .Field("RendersNumbers", &SetRenderLOD::RendersNumbers);
}

}  // namespace kokoro
