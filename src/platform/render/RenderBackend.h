// What draws a frame packet: one backend per graphics API, behind one interface, the way sounds
// go to the mixer or the silent backend. The OpenGL 3.3 backend lives in gl/; another API (GLES
// on a phone, Vulkan) is one more folder with one more Make function here. A backend also draws
// the interface's Dear ImGui lists, since that too is drawing with the API.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/FramePacket.h"

namespace kokoro {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Needs the window's context current; false with a reason when the API is missing.
    virtual bool Init(std::string* error) = 0;
    virtual void Draw(const FramePacket& frame) = 0;
    // The back buffer, rows bottom-up, RGBA with opaque alpha.
    virtual void ReadPixels(int width, int height, std::vector<unsigned char>& rgba) = 0;
    virtual std::string gpuName() const = 0;
    // A rasterizer running on the CPU: the renderer picks cheaper quality for it.
    virtual bool software() const = 0;
    // The last frame's passes, when it asked for them to be timed (the interface's is the caller's).
    virtual PassTimes passTimes() const = 0;
    // Returns when everything asked of the GPU so far is drawn.
    virtual void WaitForDrawing() = 0;

    // The interface's drawing, with the current ImGui context: set up once, a new frame, the
    // frame's draw data (an `ImDrawData*`), and the end.
    virtual bool InitInterface() = 0;
    virtual void NewInterfaceFrame() = 0;
    virtual void DrawInterface(void* imguiDrawData) = 0;
    virtual void ShutdownInterface() = 0;
    // The interface's font atlas was built again (new characters): upload it anew.
    virtual void RebuildInterfaceFonts() = 0;

    // Whether a renderer's name is one of the CPU rasterizers ("llvmpipe", "softpipe",
    // "SwiftShader").
    static bool IsSoftwareRasterizer(const std::string& gpuName);

    // The OpenGL 3.3 core backend (gl/).
    static std::unique_ptr<RenderBackend> MakeGl();
};

}  // namespace kokoro
