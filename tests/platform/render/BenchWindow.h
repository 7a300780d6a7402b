// A 1280 × 720 window for the drawing benchmarks, on our own Xvfb when the run has no display.
// KOKORO_MSAA=N picks the multisampling.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/sdl/Window.h"

namespace kokoro::test {

struct BenchWindow {
    VirtualDisplay display;
    bool ok = false;
    BenchWindow() {
        std::string why;
        if (!display.Start(why)) return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        WindowOptions o;
        o.vsync = false;
        o.keepWindowed = true;
        if (const char* m = std::getenv("KOKORO_MSAA")) o.msaaSamples = std::atoi(m);
        ok = Window::Open(o, &why);
        if (ok) std::fprintf(stderr, "GPU: %s\n", RenderSystem::Instance().gpuName().c_str());
    }
    ~BenchWindow() {
        RenderSystem::Instance().Shutdown();
        Window::Close();
    }
};

}  // namespace kokoro::test
