// The game's one window and its OpenGL 3.3 context (SDL2 underneath, which stays out of this
// header). Other layers reach the raw SDL events and draw over the 3D picture through hooks here.
#pragma once

#include <functional>
#include <string>

#include "platform/render/Screen.h"

namespace kokoro {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // A run started with --windowed (or for a screenshot) keeps its window: the game's
    // full-screen resolution requests are noted but not applied.
    bool keepWindowed = false;
    int msaaSamples = 4;
    std::string title = "Kokoro";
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

    // For the UI layer's backends: SDL_Window* and SDL_GLContext.
    static void* nativeWindow();
    static void* glContext();

    // Every SDL event, as `const SDL_Event*`, before the game's input sees it.
    using EventListener = std::function<void(const void* sdlEvent)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);
    // Drawn after the 3D pass and before the picture is presented (the UI draws here).
    static int AddOverlay(std::function<void()> draw);
    static void RemoveOverlay(int id);

    // Called by the SDL input pump for each event: keeps the size up to date, then tells the
    // listeners.
    static void DispatchEvent(const void* sdlEvent);
    static void DrawOverlays();
};

}  // namespace kokoro
