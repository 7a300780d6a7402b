// Which level of a LOD group a camera sees.
#include "platform/render/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"

namespace kokoro {

// Keeps the levels and their renderers' back pointers in step, and chooses a level by how tall the
// group looks to a camera. SelectLevel measures the renderers' joint bounds, turns them into a
// screen fraction through RelativeHeight and takes the first level whose threshold is met, so
// levels must run from the highest threshold to the lowest. The renderers are not owned but are
// read on each measurement, so they must outlive their place in the list.
void LODGroup::SetLODs(std::vector<LOD> lods) {
    for (LOD& l : lods_)
        for (Renderer* r : l.renderers)
            if (r && r->lodGroup_ == this) r->lodGroup_ = nullptr;
    lods_ = std::move(lods);
    for (LOD& l : lods_) {
        // UnionBounds calls through each pointer without a check, so nulls must not stay in the
        // lists.
        std::erase(l.renderers, nullptr);
        for (Renderer* r : l.renderers) r->lodGroup_ = this;
    }
}

namespace {
bool UnionBounds(const std::vector<LOD>& lods, Vector3& mn, Vector3& mx) {
    bool any = false;
    for (const LOD& l : lods)
        for (Renderer* r : l.renderers) {
            Vector3 a, b;
            r->GetWorldBounds(a, b);
            // The first box is copied rather than merged, so the corners' starting values do not
            // widen the result.
            if (!any) {
                mn = a;
                mx = b;
                any = true;
            } else {
                mn = {std::min(mn.x, a.x), std::min(mn.y, a.y), std::min(mn.z, a.z)};
                mx = {std::max(mx.x, b.x), std::max(mx.y, b.y), std::max(mx.z, b.z)};
            }
        }
    return any;
}
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void LODGroup::RecalculateBounds() {
    Vector3 mn, mx;
    if (!UnionBounds(lods_, mn, mx)) return;
    Vector3 e = mx - mn;
    float scale = MaxAbs(transform().lossyScale());
    // Stored in the object's space: an extent of 6 under a scale of 2 gives 3, and
    // WorldSizeAndCentre multiplies the scale back in. A scale near zero counts as 1.
    size = std::max({e.x, e.y, e.z}) / (scale > 1e-6f ? scale : 1.f);
}

void LODGroup::WorldSizeAndCentre(float& worldSize, Vector3& centre) const {
    Vector3 mn, mx;
    bool have = UnionBounds(lods_, mn, mx);
    centre = have ? (mn + mx) * 0.5f : transform().position();
    // A set size replaces only the height; the centre still comes from the bounds.
    if (size > 0) {
        worldSize = size * MaxAbs(transform().lossyScale());
    } else {
        Vector3 e = mx - mn;
        worldSize = have ? std::max({e.x, e.y, e.z}) : 0.f;
    }
}

float LODGroup::RelativeHeight(float worldSize, float distance, float fieldOfView, float bias) {
    float halfTan = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // At the camera's own position the group counts as infinitely tall, which meets any finite
    // threshold.
    if (distance < 1e-4f || halfTan < 1e-6f) return INFINITY;
    // For example, size 2 at distance 5 with a 90 degree view is 2 / (2 * 5 * 1) = 0.2; a bias of
    // 2 makes it 0.4.
    return worldSize / (2.f * distance * halfTan) * bias;
}

float LODGroup::ScreenRelativeHeight(const Camera& camera) const {
    float worldSize;
    Vector3 centre;
    WorldSizeAndCentre(worldSize, centre);
    float d = Vector3::Distance(camera.transform().position(), centre);
    return RelativeHeight(worldSize, d, camera.fieldOfView, QualitySettings::lodBias());
}

int LODGroup::SelectLevel(const Camera& camera) const {
    // For a group without levels Draws still answers false at level 0.
    if (lods_.empty()) return 0;
    float h = ScreenRelativeHeight(camera);
    for (size_t i = 0; i < lods_.size(); ++i)
        if (h >= lods_[i].screenRelativeTransitionHeight) return int(i);
    return -1;
}

bool LODGroup::Draws(const Renderer& r, int level) const {
    if (level < 0) return false;
    if (level < int(lods_.size())) {
        const auto& rs = lods_[size_t(level)].renderers;
        if (std::find(rs.begin(), rs.end(), &r) != rs.end()) return true;
    }
    return false;
}

void QualitySettings::SetShadowResolution(int texels) {
    shadowResolution_ = std::clamp(texels, 256, 2048);
    shadowResolutionSet_ = true;
}

void LODGroup::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void LODGroup::Describe(Schema<LODGroup>& s) { s.Field("size", &LODGroup::size); }

}  // namespace kokoro
