// The quality choice: a real GPU keeps everything; a CPU rasterizer pays for each pixel and each
// vertex, so it gets the cheaper ways to the same picture.
#include "platform/render/RenderQuality.h"

#include <algorithm>

#include "platform/render/RenderBackend.h"

namespace kokoro {

RenderQuality RenderQuality::For(const std::string& gpuName, int playerShadowMap) {
    RenderQuality q;
    if (RenderBackend::IsSoftwareRasterizer(gpuName)) {
        q.software = true;
        q.samples = 0;
        q.shadowMapSize = 1024;
        q.shadowTaps = 1;
        q.vertexLighting = true;
        q.frontToBack = true;
        q.settledShadowCache = true;
        q.coarseCharacterShadows = true;
        q.unseenShadowsSkipped = true;
        q.singleTexelShadows = true;
        q.skyWhereItShows = true;
        q.coarsePeopleBelowPixels = kCoarsePeopleBelowPixels;
    }
    if (playerShadowMap > 0) q.shadowMapSize = std::clamp(playerShadowMap, 256, 2048);
    return q;
}

}  // namespace kokoro
