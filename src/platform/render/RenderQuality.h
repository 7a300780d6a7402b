// How much the drawn picture may cost, chosen once when the renderer starts from the name of the
// machine's GL. A real GPU draws the full look; a rasterizer running on the CPU gets a cheaper
// way to the same look (the sun's shadows of the building and of the people, lit surfaces, the
// game's colours). What the player picked in the settings stays over the choice.
#pragma once

#include <string>

namespace kokoro {

// On a CPU rasterizer, the height on screen (of her bounding sphere) below which a person is
// drawn coarse: her cells of 4 cm are then under 3 pixels across.
constexpr float kCoarsePeopleBelowPixels = 130;

struct RenderQuality {
    bool software = false;
    int samples = 4;              // multisampling of the 3D picture, 0 = none
    int shadowMapSize = 2048;     // texels along each side of the sun's shadow map
    int shadowTaps = 9;           // filtered shadow-map taps a fragment takes: 9, 4 or 1
    bool vertexLighting = false;  // sun, sky, rim and fog worked out per vertex, the shadow per pixel
    bool frontToBack = false;     // opaque surfaces drawn nearest first, so hidden pixels are never lit
    // The part of the shadow map that the settled world throws is kept between frames and only
    // what moves (the people, a held weapon) is drawn into it anew; the sun's view follows the
    // camera in steps instead of texel by texel so that the kept part stays valid.
    bool settledShadowCache = false;
    bool coarseCharacterShadows = false;  // people cast through a coarser copy of their skin
    // A person whose shadow cannot fall anywhere in the camera's view casts none this frame.
    bool unseenShadowsSkipped = false;
    // The shadow map read at the one texel under the pixel, not blended between four: a harder,
    // stepped edge for a third of the lit pass.
    bool singleTexelShadows = false;
    // The sky drawn only where the biggest opaque faces in view leave the screen open, instead
    // of tested at every pixel.
    bool skyWhereItShows = false;
    // A person shorter on screen than this many pixels is drawn through a coarse copy of her
    // skin (0: never): a CPU rasterizer pays for every one of her triangles however small she is.
    float coarsePeopleBelowPixels = 0;

    // The quality for a renderer of this name; `playerShadowMap` is the shadow-map size the
    // player's settings asked for (0 when they did not).
    static RenderQuality For(const std::string& gpuName, int playerShadowMap = 0);
};

}  // namespace kokoro
