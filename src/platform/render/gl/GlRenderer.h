// Internal to the render layer: the OpenGL 3.3 backend that turns a frame packet into pixels.
// Made through RenderBackend::MakeGl.
// All GL calls of the game live under this folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace kokoro::gl {

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    const char* name() const override { return "OpenGL 3.3"; }
    bool Init(std::string* error) override;
    void Draw(const FramePacket& frame) override;
    void ReadPixels(int width, int height, std::vector<unsigned char>& rgba) override;
    std::string gpuName() const override;
    bool software() const override;
    PassTimes passTimes() const override;
    void WaitForDrawing() override;

    // For the render tests: the shadow map as the last frame left it, one depth a texel, rows
    // bottom-up; and how many copies that frame made back from the kept map (-1: all of it).
    bool ReadShadowMap(std::vector<float>& depth, int& size) const;
    int lastShadowRestoreCopies() const;
    // The next frame draws the kept map again and starts from all of it, as after a change.
    void ForgetSettledShadowMap();

    // Dear ImGui's OpenGL 3 side (GlInterface.cpp).
    bool InitInterface() override;
    void NewInterfaceFrame() override;
    void DrawInterface(void* imguiDrawData) override;
    void ShutdownInterface() override;
    void RebuildInterfaceFonts() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool interface_ = false;
};

}  // namespace kokoro::gl
