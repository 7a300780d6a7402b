// The engine-wide renderer: at the end of each frame it draws the active scene through every
// active camera, in depth order, then the overlays, and presents. Without a window it draws
// nothing (cameras still project). What draws is a RenderBackend, chosen here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/FramePacket.h"

namespace kokoro {

class Scene;
class RenderBackend;

class RenderSystem : public System {
public:
    static RenderSystem& Instance();
    ~RenderSystem() override;

    void Render() override;
    // Draws the active scene and the overlays into the back buffer without presenting; false
    // without a window.
    bool Draw();
    // Frees the backend's objects; called before the window closes.
    void Shutdown();
    // The backend drawing into the window, opened on first use; null without a window.
    RenderBackend* backend();
    // The backend if one is open now, without opening one.
    RenderBackend* openBackend() const { return backend_.get(); }
    // The GPU's renderer string, once a window is open ("" before).
    std::string gpuName();

    // A world prompt nearer the lens than kLabelGone metres is not drawn; it fades in up to
    // kLabelWhole, so a camera backed against it is never filled by its disc.
    static constexpr float kLabelGone = 1.2f, kLabelWhole = 2.4f;
    // Whether a world point shows from the lens: nothing solid stands between them, up to
    // `spare` metres short of the point (what the prompt itself stands on). Set by whoever joins
    // the renderer to the scene's physics; a world prompt is drawn only where it holds, so none
    // shows through a wall or the ground. Without one every prompt in view is drawn.
    using SightTest = bool (*)(Vector3 eye, Vector3 point, float spare);
    static void SetSightTest(SightTest test) { sightTest_ = test; }
    static SightTest sightTest() { return sightTest_; }
    // What a frame of this scene would draw at this screen size, at the quality `out.quality`.
    static void BuildFrame(Scene& scene, int width, int height, FramePacket& out);
    const FramePacket& lastFrame() const { return frame_; }
    // The quality chosen for the machine's GL when the backend opened (the full look before).
    const RenderQuality& quality() const { return quality_; }
    // Another quality from now on (tests and benchmarks compare them on one machine).
    void SetQuality(const RenderQuality& q) { quality_ = q; }
    // Frames drawn flat (FramePacket::flat): the benchmarks' floor, never the game's picture.
    bool drawFlat = false;
    // Whether something drawn over the whole screen after the world (the interface's full-screen
    // card) hides all of it this frame: then the world is not drawn. Set by the interface.
    std::function<bool()> worldHidden;
    // Each pass of the frame waited for and timed (FramePacket::timePasses); the benchmarks'
    // breakdown, read back with passTimes().
    bool timePasses = false;
    const PassTimes& passTimes() const { return passTimes_; }
    // The back buffer as drawn last, rows bottom-up, RGBA.
    bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

private:
    RenderSystem() = default;
    static inline SightTest sightTest_ = nullptr;
    bool EnsureBackend();
    std::unique_ptr<RenderBackend> backend_;
    int closeListener_ = -1;
    FramePacket frame_;
    RenderQuality quality_;
    PassTimes passTimes_;
};

namespace render {
// Draws the active scene once more, as the last frame showed it, and saves it as a PNG.
// False (with a log line) without a window or when the file cannot be written.
bool SaveScreenshot(const std::string& path);
}  // namespace render

}  // namespace kokoro
