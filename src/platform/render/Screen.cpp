// Screen size: the window's when there is one, the headless size otherwise.
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/Window.h"

namespace kokoro {
namespace {
// Answers questions about the picture's size and mode from the window while one is open, and from
// these variables otherwise. The choice is made afresh on each call, so values set headless stop
// showing once a window opens and show again after it closes.
int gHeadlessW = 1280, gHeadlessH = 720;
Resolution gHeadlessNative{1280, 720, 60};
bool gHeadlessFull = false;
bool gHeadlessKeep = false;
}  // namespace

int Screen::width() { return Window::isOpen() ? Window::width() : gHeadlessW; }
int Screen::height() { return Window::isOpen() ? Window::height() : gHeadlessH; }
bool Screen::fullScreen() { return Window::isOpen() ? Window::fullscreen() : gHeadlessFull; }

void Screen::SetResolution(int w, int h, bool fullscreen) {
    if (w < 1 || h < 1) {
        // One flag for the whole run: later bad sizes are still refused, but silently.
        static bool warned = false;
        if (!warned) Log::Warn("screen: refused a resolution of " + std::to_string(w) + "x" + std::to_string(h));
        warned = true;
        return;
    }
    if (Window::isOpen()) {
        Window::SetSize(w, h, fullscreen);
        return;
    }
    // A kept size ignores requests made through SetResolution; the SetHeadless functions below
    // still change it.
    if (gHeadlessKeep) return;
    gHeadlessW = w;
    gHeadlessH = h;
    gHeadlessFull = fullscreen;
}

bool Screen::keepsWindow() { return Window::isOpen() ? Window::keepsWindowed() : gHeadlessKeep; }

Resolution Screen::currentResolution() { return Window::isOpen() ? Window::displayResolution() : gHeadlessNative; }

// Sets the current size and the native one together, so currentResolution() matches the size the
// run starts with. The full-screen flag is left as it was.
void Screen::SetHeadlessSize(int w, int h, bool keep) {
    if (w < 1 || h < 1) return;
    gHeadlessKeep = keep;
    gHeadlessW = w;
    gHeadlessH = h;
    gHeadlessNative = {w, h, 60};
}

// Leaves the native size and the keep flag alone, so a replay whose display was larger than its
// window also needs SetHeadlessNative.
void Screen::SetHeadlessScreen(int w, int h, bool fullscreen) {
    if (w < 1 || h < 1) return;
    gHeadlessW = w;
    gHeadlessH = h;
    gHeadlessFull = fullscreen;
}

void Screen::SetHeadlessNative(int w, int h) {
    if (w > 0 && h > 0) gHeadlessNative = {w, h, 60};
}

}  // namespace kokoro
