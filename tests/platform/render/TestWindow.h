// A window of the render tests' own: on the run's display, or on our own Xvfb when it has none.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/render/VirtualDisplay.h"
#include "platform/sdl/Window.h"

namespace kokoro::test {

// Opens a windowed, unsynced window of `width` × `height`; on failure `why` says what is missing
// (the test then skips).
inline bool OpenTestWindow(VirtualDisplay& display, int width, int height, std::string& why) {
    if (!display.Start(why)) return why = "no display server: " + why, false;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.keepWindowed = true;
    std::string error;
    if (!Window::Open(o, &error)) return why = "no window on this display: " + error, false;
    return true;
}

}  // namespace kokoro::test
