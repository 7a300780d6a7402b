// Where the sky can show in a camera's picture: the screen less what the biggest opaque flat
// faces in view certainly cover (the ground seen from above, the walls that face the lens). A
// CPU rasterizer pays at every pixel that a screen-filling sky is tested at, covered or not, so
// the sky is drawn only over what is left. Internal to the render layer.
#pragma once

#include <vector>

#include "platform/render/RenderMath.h"

namespace kokoro {

class SkyCover {
public:
    // Faces smaller than this on screen (pixels) are left out: they would cut the sky into many
    // pieces for little.
    static constexpr float kSmallestFace = 1500;
    // The most faces taken, biggest first, and the most pieces the sky is cut into.
    static constexpr int kMostFaces = 48, kMostPieces = 160;
    // Each face is taken this many pixels smaller all round, so that rounding never leaves a
    // pixel that neither the face nor the sky draws.
    static constexpr float kMargin = 1;

    SkyCover(const glm::mat4& viewProjection, int width, int height);
    // A flat convex face (corners in order around it) that the frame draws opaque: the camera
    // must see its front. Parts beyond the near and far planes are cut off.
    void AddFace(const glm::vec3* corners, int count);
    // Triangles over every pixel that no face covers, x and y in normalized device coordinates,
    // two floats a corner; empty when the faces cover the whole screen.
    void Triangles(std::vector<float>& out);

private:
    struct Face {
        std::vector<glm::vec2> points;  // pixels, counter-clockwise
        float area = 0;
    };
    glm::mat4 viewProjection_;
    float width_, height_;
    std::vector<Face> faces_;
};

}  // namespace kokoro
