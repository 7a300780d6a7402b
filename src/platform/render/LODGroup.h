// Level-of-detail groups: a group draws the renderers of one level at a time, chosen by how tall
// the group looks on screen, and culls them all once it is smaller than its last level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;
class Renderer;
class Camera;

struct LOD {
    float screenRelativeTransitionHeight = 0;  // drawn while the group is at least this tall (0..1)
    std::vector<Renderer*> renderers;
    LOD() = default;
    LOD(float height, std::vector<Renderer*> r) : screenRelativeTransitionHeight(height), renderers(std::move(r)) {}
};

class LODGroup : public Component {
public:
    // The group's height in its object's space; 0 or less takes the height of its renderers'
    // bounds, worked out each time.
    float size = 0;

    void SetLODs(std::vector<LOD> lods);
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int lodCount() const { return int(lods_.size()); }
    // Takes the renderers' bounds as the group's size and centre.
    void RecalculateBounds();

    // The fraction of the screen's height the group covers, seen from this camera, with the
    // quality setting's bias applied.
    float ScreenRelativeHeight(const Camera& camera) const;
    // The level this camera sees: 0 the most detailed, -1 when culled.
    int SelectLevel(const Camera& camera) const;
    // Whether a renderer of this group is drawn at the given selected level.
    bool Draws(const Renderer& r, int level) const;

    // The plain rule, for a group of world height `worldSize` at `distance`.
    static float RelativeHeight(float worldSize, float distance, float fieldOfView, float bias);

    void OnAttached() override;
    static void Describe(Schema<LODGroup>& s);

private:
    void WorldSizeAndCentre(float& worldSize, Vector3& centre) const;
    std::vector<LOD> lods_;
};

// The graphics quality hooks the settings use.
class QualitySettings {
public:
    // Above 1 keeps detail longer, below 1 drops it sooner.
    static float lodBias() { return lodBias_; }
    static void SetLodBias(float bias) { lodBias_ = bias > 0.01f ? bias : 0.01f; }

    // Texels along each side of the sun's shadow map (256..2048). Software GL gets 1024 unless
    // the game asked for a size.
    static int shadowResolution() { return shadowResolution_; }
    static void SetShadowResolution(int texels);
    static bool shadowResolutionSet() { return shadowResolutionSet_; }

private:
    friend class RenderSystem;
    static inline float lodBias_ = 1;
    static inline int shadowResolution_ = 2048;
    static inline bool shadowResolutionSet_ = false;
};

}  // namespace kokoro
