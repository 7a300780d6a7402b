// What one frame draws, worked out from the scene without any GL: the renderer backend takes it
// as it is. Colours here are linear (the backend writes gamma-encoded pixels).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQuality.h"

namespace kokoro {

struct Mesh;
struct SkinnedMesh;

struct MeshInstance {
    float model[16];  // column-major object-to-world
    float normal[9];  // column-major inverse transpose of the model's upper 3 × 3
    float color[4];   // linear
    float receiveShadows;
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::vector<MeshInstance> visible;         // in the camera's view
    std::vector<MeshInstance> faded;           // in view but see-through (colour alpha below 1), drawn blended
    std::vector<MeshInstance> casters;         // anywhere, casting into the shadow map, moved since the last frame
    std::vector<MeshInstance> settledCasters;  // the same, where they stood the frame before too
    // Its shown surfaces span many metres (the ground, long walls): what stands on them or in
    // front of them is drawn first when the opaque draws go nearest first.
    bool bigSurfaces = false;
};

// One skinned mesh on one character: the backend blends each vertex between its joints' matrices,
// which already carry the character into the world.
struct SkinnedDraw {
    const SkinnedMesh* mesh = nullptr;
    const SkinnedMesh* shadowMesh = nullptr;  // a coarser copy that casts in its place, or null
    std::vector<float> joints;                // 16 floats a joint, column-major
    float color[4];                           // linear tint
    float receiveShadows = 1;
    bool visible = false;  // in the camera's view (else only a shadow caster)
    bool casts = false;
};

struct SpriteInstance {
    Vector3 center;
    float size = 0.1f;
    float color[4];
};

struct LabelDraw {
    Vector3 anchor;
    std::string text;
    float height = 0.3f;
    float color[4];
    float background[4];
};

struct CameraPass {
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, forward;
    float nearClip = 0.1f, farClip = 500, fieldOfView = 60;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float background[4] = {0, 0, 0, 1};  // as written to the screen, not linear
    Matrix4x4 lightViewProjection;       // the sun's shadow map around this camera's view
    std::vector<MeshBatch> batches;      // one per mesh in use
    std::vector<SkinnedDraw> skinned;    // characters, one draw a mesh
    std::vector<SpriteInstance> particles;
    std::vector<LabelDraw> labels;
    // With skyCut, the sky is drawn only over these triangles (x, y in normalized device
    // coordinates, two floats a corner), the screen less what opaque faces surely cover; without
    // it, over the whole screen.
    bool skyCut = false;
    std::vector<float> skyTriangles;
    // For tests and the benchmark's note.
    int drawn = 0, culledByLod = 0, culledByFrustum = 0;
};

struct SunLight {
    bool present = false;
    Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    float color[3] = {1, 1, 1};            // linear, times intensity
    float shadowStrength = 0;
    bool shadows = false;
};

struct FramePacket {
    int width = 0, height = 0;
    SunLight sun;
    float ambientSky[3], ambientGround[3];
    float skyTop[3], skyHorizon[3];
    float fogDensity = 0;
    float shadowDistance = 30;
    int shadowMapSize = 2048;
    // How the picture is drawn on this machine; set by the caller before the frame is built.
    RenderQuality quality;
    // Everything in its own colour, unlit, without shadows, sky, effects, labels or
    // multisampling: the cost floor of drawing the same geometry, for measuring.
    bool flat = false;
    // Each pass waited for and timed on its own (PassTimes): for the benchmarks, never the game,
    // since the waits keep the passes from overlapping.
    bool timePasses = false;
    std::vector<CameraPass> passes;  // in drawing order
};

// Where a frame's drawing time went, in milliseconds, when the frame asked (timePasses): the
// sun's shadow map; the lit world; the sky; the see-through things, particles, prompts and the
// copy into the window; and the interface over it all.
struct PassTimes {
    double shadow = 0, lit = 0, sky = 0, effects = 0, interface = 0;
};

}  // namespace kokoro
