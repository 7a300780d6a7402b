// Internal to the render layer: the OpenGL 3.3 backend that turns a frame packet into pixels.
// All GL calls of the game live under this folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kokoro {
struct FramePacket;
}

namespace kokoro::gl {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    // Needs the window's context current; false with a reason when GL 3.3 is missing.
    bool Init(std::string* error);
    void Draw(const FramePacket& frame);
    // The back buffer, rows bottom-up, RGBA with opaque alpha.
    void ReadPixels(int width, int height, std::vector<unsigned char>& rgba);
    std::string gpuName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kokoro::gl
