// The engine-wide renderer: at the end of each frame it draws the active scene through every
// active camera, in depth order, then the overlays, and presents. Without a window it draws
// nothing (cameras still project).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/FramePacket.h"

namespace kokoro {

class Scene;
namespace gl {
class GlRenderer;
}

class RenderSystem : public System {
public:
    static RenderSystem& Instance();
    ~RenderSystem() override;

    void Render() override;
    // Draws the active scene and the overlays into the back buffer without presenting; false
    // without a window.
    bool Draw();
    // Frees the GL objects; called before the window closes.
    void Shutdown();
    // The GPU's renderer string, once a window is open ("" before).
    std::string gpuName();

    // What a frame of this scene would draw at this screen size.
    static void BuildFrame(Scene& scene, int width, int height, FramePacket& out);
    const FramePacket& lastFrame() const { return frame_; }
    // The back buffer as drawn last, rows bottom-up, RGBA.
    bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

private:
    RenderSystem() = default;
    bool EnsureBackend();
    std::unique_ptr<gl::GlRenderer> backend_;
    FramePacket frame_;
};

namespace render {
// Draws the active scene once more, as the last frame showed it, and saves it as a PNG.
// False (with a log line) without a window or when the file cannot be written.
bool SaveScreenshot(const std::string& path);
}  // namespace render

}  // namespace kokoro
