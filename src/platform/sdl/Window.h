// The game's one window and its OpenGL 3.3 context (SDL2 underneath, which stays out of this
// header). It owns the one mapping from window points (what the mouse and touches report) to
// the drawable's pixels (what the renderer, the screen size, the interface and screenshots use),
// hands the window's pointer events to listeners (the interface), and draws overlays over the
// 3D picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace kokoro {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

struct WindowOptions {
    static constexpr int kCentred = -0x7fffffff;
    int x = kCentred;  // where the window opens, in desktop points; kCentred: the first display's centre
    int y = kCentred;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // A run started with --windowed (or for a screenshot) keeps its window: the game's
    // full-screen resolution requests are noted but not applied.
    bool keepWindowed = false;
    // Samples of the window's own picture. The renderer multisamples its 3D picture itself
    // where that is cheap (a GPU), so the window asks for none.
    int msaaSamples = 0;
    std::string title = "Kokoro";
};

// A mouse button or a finger on the window, in drawable pixels, y up from the bottom-left.
// The mouse is pointer 0; fingers are numbered from 1 while they touch.
struct WindowPointer {
    enum Kind { Down, Up, Move, Cancel } kind = Move;
    int id = 0;
    Vector2 position;
};

// A window's place on the desktop (points) and its mode, as the player left it.
struct WindowPlacement {
    int x = WindowOptions::kCentred, y = WindowOptions::kCentred;
    int width = 1280, height = 720;
    bool fullscreen = false;
};
struct DisplayBounds {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
public:
    // Opens the window and its GL context; false with a one-line reason on failure.
    static bool Open(const WindowOptions& options, std::string* error = nullptr);
    static void Close();
    static bool isOpen();

    static int width();  // drawable pixels
    static int height();
    static bool fullscreen();
    static void SetSize(int width, int height, bool fullscreen);
    static Resolution displayResolution();
    static void SetVsync(bool on);
    static void Swap();

    // Window points (y down from the top-left, as the mouse reports them) to drawable pixels
    // (y up from the bottom-left); a movement by points to one by pixels.
    static Vector2 PointToPixel(Vector2 point);
    static Vector2 PointDeltaToPixels(Vector2 delta);
    static float pixelsPerPoint();

    // The left mouse button and fingers, as they reach the window (touches are not doubled
    // by the mouse events SDL makes of them); losing focus cancels every pointer.
    using PointerListener = std::function<void(const WindowPointer&)>;
    static int AddPointerListener(PointerListener listener);
    static void RemovePointerListener(int id);
    // Drawn after the 3D pass and before the picture is presented (the UI draws here).
    static int AddOverlay(std::function<void()> draw);
    static void RemoveOverlay(int id);
    // Called just before the window and its context go (the renderer frees its GL objects).
    static int AddCloseListener(std::function<void()> onClose);
    static void RemoveCloseListener(int id);
    // Whether the window has the player: false when it loses the keyboard focus or is
    // minimised, true when it gets the focus back or is restored. Heard once per change.
    static int AddFocusListener(std::function<void(bool hasFocus)> listener);
    static void RemoveFocusListener(int id);
    // Whether full-screen resolution requests are only noted (a --windowed run, a screenshot, or a
    // window the player chose with F11 or Alt+Enter).
    static bool keepsWindowed();
    // F11 and Alt+Enter: full screen to a window (which then keeps its size, whatever the
    // resolution setting asks) and back (the resolution setting applies again).
    static void ToggleFullscreen();
    // The window's place and size when windowed (the last ones while full screen) and its mode.
    static WindowPlacement placement();
    // Where a saved window opens: where it was when some of its title bar's row lies on a display,
    // otherwise centred on the first display (a monitor unplugged since), its size cut to fit.
    static WindowPlacement Placed(WindowPlacement saved, const std::vector<DisplayBounds>& displays);
    // Called once if the display goes away under the game (its X server ends): nothing can be
    // drawn again, so the handler saves what must be kept, and the game then ends at once with
    // exit code kDisplayLostExit instead of unwinding through a window that is gone.
    static void SetDisplayLostHandler(std::function<void()> handler);
    static constexpr int kDisplayLostExit = 1;

    // Called by the SDL input pump for each event (a `const SDL_Event*`): keeps the size up to
    // date, feeds the interface's platform side, then tells the pointer listeners.
    static void DispatchEvent(const void* sdlEvent);
    static void DrawOverlays();
};

}  // namespace kokoro
