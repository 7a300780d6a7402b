// The SDL window and its OpenGL 3.3 core context, the window-to-pixel mapping and the pointers.
#include "platform/sdl/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Log.h"
#include "platform/sdl/SdlWindow.h"

namespace kokoro {
namespace {
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowOptions options;
    int width = 0, height = 0;
    bool fullscreen = false;
    // The last request, so that asking for the same size every frame costs nothing.
    int askedW = -1, askedH = -1;
    bool askedFull = false;
    int nextId = 1;
    std::map<int, Window::PointerListener> pointers;
    std::map<int, std::function<void()>> overlays;
    std::map<int, std::function<void()>> closing;
    std::map<int, std::function<void(bool)>> focus;
    bool hasFocus = true;
    // SDL's finger ids to the pointer numbers handed out (from 1) while they touch.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
    bool imgui = false;
    WindowPlacement windowed;  // the last windowed place, kept while full screen
    std::function<void()> displayLost;
    bool sizeAsked = false;  // the page's first size request is the start, not the player's choice
};
// Built on first use, so it is ready whichever function is called first.
WindowState& W() {
    static WindowState s;
    return s;
}

// Width and height are pixels of the drawable, which on a high-density display are more than the
// window's points. SDL's desktop full screen flag contains the plain full screen bit, so the one
// test covers both kinds.
void RefreshSize() {
    auto& w = W();
    if (!w.window) return;
    SDL_GL_GetDrawableSize(w.window, &w.width, &w.height);
    w.fullscreen = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Window* CreateWith(const WindowOptions& o, int samples, SDL_GLContext& ctx) {
#ifdef __EMSCRIPTEN__
    // A page's SDL makes only ES contexts: WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPlacement place{o.x, o.y, o.width, o.height, o.fullscreen};
    if (o.x != WindowOptions::kCentred) {
        std::vector<DisplayBounds> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        place = Window::Placed(place, displays);
    }
    int x = place.x == WindowOptions::kCentred ? int(SDL_WINDOWPOS_CENTERED) : place.x;
    int y = place.y == WindowOptions::kCentred ? int(SDL_WINDOWPOS_CENTERED) : place.y;
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), x, y, place.width, place.height, flags);
    if (!win) return nullptr;
    ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return nullptr;
    }
    return win;
}
#if defined(__SANITIZE_ADDRESS__)
// The system's GL driver leaks a few bytes when it starts, and is unloaded before the leak
// checker runs at exit, which then cannot name it and so cannot suppress it (tools/lsan.supp
// names the driver). Sanitizer builds keep the driver's libraries mapped to the end.
void KeepGlDriverMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos || name.find("libGLX_mesa") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverMapped() {}
#endif
// Xlib's own answer to a lost X server is exit(), which runs the game's destructors in the
// middle of a frame: they crash or wait forever on locks the frame holds. The game saves and
// ends instead, without unwinding.
int OnDisplayLost(void*) {
    static bool once = false;
    if (!once) {
        once = true;
        Log::Warn("window: the display was lost; ending the game");
        if (W().displayLost) W().displayLost();
        Log::Close();
    }
    const char* line = "kokoro: the display was lost; the game ended\n";
    ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
    _exit(Window::kDisplayLostExit);
}

// libX11 is SDL's to load; the handler is set through it without linking X into the game.
void WatchDisplay() {
    // The driver's name is known only after SDL's video system has started, so Open calls this
    // later. Under any driver but x11 there is nothing to hook.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*);
    auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetIOErrorHandler"));
    if (set) set(OnDisplayLost);
    else Log::Info("window: no way to hear of a lost display");
    // This gives back only the reference taken above; SDL's own keeps the library loaded.
    dlclose(x11);
}
}  // namespace

bool Window::Open(const WindowOptions& options, std::string* error) {
    auto& w = W();
    // A second call while the window is open succeeds and ignores its options.
    if (w.window) return true;
    // SDL's own lines (driver loading and the like) go to the log, not the terminal.
    SDL_LogSetOutputFunction(
        [](void*, int category, SDL_LogPriority priority, const char* message) {
            std::string line = "sdl (" + std::to_string(category) + "): " + (message ? message : "");
            if (priority >= SDL_LOG_PRIORITY_ERROR) Log::Warn(line);
            else Log::Info(line);
        },
        nullptr);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    w.options = options;
    w.hasFocus = true;
    // Multisampling is a nicety: without it the game still opens.
    w.window = CreateWith(options, options.msaaSamples, w.context);
    if (!w.window && options.msaaSamples > 0) w.window = CreateWith(options, 0, w.context);
    if (!w.window) {
        if (error) *error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
        // Balances the SDL_InitSubSystem above. The error text is taken first, before the shutdown
        // can change it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.context);
    // Comes after the context, because only libraries already loaded are found and by then the
    // driver is in.
    KeepGlDriverMapped();
    WatchDisplay();
    SetVsync(options.vsync);
    w.windowed = {options.x, options.y, options.width, options.height, false};
    // SDL may have centred the window, or Placed moved it, so the true position is asked for. When
    // opened full screen, the position would be that of the full screen, so the place from the
    // options stays.
    if (!options.fullscreen) SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
    // Recorded as already asked for, so a first SetSize with the same values does nothing.
    w.askedW = options.width;
    w.askedH = options.height;
    w.askedFull = options.fullscreen;
    RefreshSize();
    Log::Info("window: " + std::to_string(w.width) + "x" + std::to_string(w.height) + " on " +
              SDL_GetCurrentVideoDriver());
    return true;
}

void Window::Close() {
    auto& w = W();
    if (!w.window) return;
    // Listeners run while the window and context still exist, so they can still free what they
    // made with GL. The map is copied so that one may remove itself during the loop.
    auto closing = w.closing;
    for (auto& [id, f] : closing) f();
    SDL_GL_DeleteContext(w.context);
    SDL_DestroyWindow(w.window);
    w.window = nullptr;
    w.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOpen() { return W().window != nullptr; }
int Window::width() { return W().width; }
int Window::height() { return W().height; }
bool Window::fullscreen() { return W().fullscreen; }

void Window::SetSize(int width, int height, bool fullscreen) {
    auto& w = W();
    if (!w.window) return;
    if (width == w.askedW && height == w.askedH && fullscreen == w.askedFull) return;
    w.askedW = width;
    w.askedH = height;
    w.askedFull = fullscreen;
#ifdef __EMSCRIPTEN__
    // The canvas follows the page. A resolution the player picks in the settings asks the
    // browser for full screen, which it grants at her next tap or key.
    if (w.options.keepWindowed) {
        if (fullscreen && !w.fullscreen && w.sizeAsked) SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        w.sizeAsked = true;
        return;
    }
#endif
    if (w.options.keepWindowed) return;
    if (fullscreen) {
        // A real mode change to the nearest mode the display offers.
        SDL_DisplayMode want{0, width, height, 0, nullptr}, got;
        int display = SDL_GetWindowDisplayIndex(w.window);
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got)) {
            SDL_SetWindowDisplayMode(w.window, &got);
        }
        SDL_SetWindowSize(w.window, width, height);
        if (SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN) != 0)
            Log::Warn(std::string("window: full screen refused: ") + SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(w.window, 0);
        SDL_SetWindowSize(w.window, width, height);
    }
    RefreshSize();
}

// Gives the desktop's mode, not the one the game may have switched to. If that cannot be read, the
// current drawable size stands in; an unknown refresh rate, which SDL reports as 0, becomes 60.
Resolution Window::displayResolution() {
    auto& w = W();
    SDL_DisplayMode mode;
    int display = w.window ? SDL_GetWindowDisplayIndex(w.window) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return {w.width, w.height, 60};
    return {mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
}

void Window::SetVsync(bool on) {
    // Refused under some X servers (Xvfb); harmless.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Info("window: vsync not available");
}

void Window::Swap() {
    if (W().window) SDL_GL_SwapWindow(W().window);
}

// A movement only changes the sign of y; it has no origin to shift. With 2 pixels a point, (3, 5)
// becomes (6, -10).
Vector2 Window::PointDeltaToPixels(Vector2 delta) {
    float k = pixelsPerPoint();
    return {delta.x * k, -delta.y * k};
}

// Points count y down from the top, pixels up from the bottom. With 2 pixels a point and a
// drawable 1440 high, (100, 50) becomes (200, 1340).
Vector2 Window::PointToPixel(Vector2 point) {
    float k = pixelsPerPoint();
    return {point.x * k, float(W().height) - point.y * k};
}

// Drawable width over window width: 2880 pixels across 1440 points give 2. The one ratio serves
// both axes. Without a window, or with a zero width, it is 1, so nothing divides by zero.
float Window::pixelsPerPoint() {
    auto& w = W();
    int ww = 0, wh = 0;
    if (w.window) SDL_GetWindowSize(w.window, &ww, &wh);
    return ww > 0 && w.width > 0 ? float(w.width) / float(ww) : 1.f;
}

int Window::AddPointerListener(PointerListener listener) {
    int id = W().nextId++;
    W().pointers[id] = std::move(listener);
    return id;
}
void Window::RemovePointerListener(int id) { W().pointers.erase(id); }
int Window::AddOverlay(std::function<void()> draw) {
    int id = W().nextId++;
    W().overlays[id] = std::move(draw);
    return id;
}
void Window::RemoveOverlay(int id) { W().overlays.erase(id); }
int Window::AddCloseListener(std::function<void()> onClose) {
    int id = W().nextId++;
    W().closing[id] = std::move(onClose);
    return id;
}
void Window::RemoveCloseListener(int id) { W().closing.erase(id); }
int Window::AddFocusListener(std::function<void(bool)> listener) {
    int id = W().nextId++;
    W().focus[id] = std::move(listener);
    return id;
}
void Window::RemoveFocusListener(int id) { W().focus.erase(id); }
bool Window::keepsWindowed() { return W().window && W().options.keepWindowed; }
void Window::SetDisplayLostHandler(std::function<void()> handler) { W().displayLost = std::move(handler); }

// In a window, the place is read live. In full screen or after closing, it is the last windowed
// place remembered, so a caller that saves it does not store the full screen's size as the
// window's.
WindowPlacement Window::placement() {
    auto& w = W();
    WindowPlacement p = w.windowed;
    if (w.window && !w.fullscreen) {
        SDL_GetWindowPosition(w.window, &p.x, &p.y);
        SDL_GetWindowSize(w.window, &p.width, &p.height);
    }
    p.fullscreen = w.window ? w.fullscreen : false;
    return p;
}

void Window::ToggleFullscreen() {
    auto& w = W();
    if (!w.window) return;
    if (!w.fullscreen) {
        // Must be read before the switch; afterwards placement() would only return the old
        // remembered value.
        w.windowed = placement();
        if (SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warn(std::string("window: full screen refused: ") + SDL_GetError());
        w.options.keepWindowed = false;
        // The resolution setting takes over again from its next request.
        w.askedW = w.askedH = -1;
    } else {
        SDL_SetWindowFullscreen(w.window, 0);
        SDL_SetWindowSize(w.window, w.windowed.width, w.windowed.height);
        // kCentred remains here when the game opened full screen with no saved position; SDL then
        // decides where the window goes.
        if (w.windowed.x != WindowOptions::kCentred) SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
        // From here SetSize only records requests, so the resolution setting does not pull the
        // player back into full screen.
        w.options.keepWindowed = true;
    }
    RefreshSize();
}

WindowPlacement Window::Placed(WindowPlacement saved, const std::vector<DisplayBounds>& displays) {
    // With no displays known there is nothing to check against, so the place is kept.
    if (displays.empty()) return saved;
    // The row a player grabs to move the window: it must be on some display.
    constexpr int kGrab = 32;
    for (const DisplayBounds& d : displays) {
        // On a 1920x1080 display at 0,0, a 1280 wide window at x = 1900 still shows 20 pixels and
        // stays, while at x = 1920 it is off. For y only the top 32 rows count: at y = -40 they
        // end at -8, so the window is moved.
        bool acrossX = saved.x < d.x + d.width && saved.x + saved.width > d.x;
        bool acrossY = saved.y + kGrab > d.y && saved.y < d.y + d.height;
        if (acrossX && acrossY) return saved;
    }
    const DisplayBounds& first = displays.front();
    WindowPlacement p = saved;
    // Shrinks to fit the first display if needed, then centres. A 1280x720 window lost at x = 3000
    // lands on a 1920x1080 display at 320, 180.
    p.width = std::min(saved.width, first.width);
    p.height = std::min(saved.height, first.height);
    p.x = first.x + (first.width - p.width) / 2;
    p.y = first.y + (first.height - p.height) / 2;
    return p;
}

namespace {
// Since the loop walks a copy, a listener removed by another one during the round is still called
// once more in that round.
void TellPointers(WindowPointer::Kind kind, int id, Vector2 position) {
    // Copied, so a listener may remove itself.
    auto listeners = W().pointers;
    for (auto& [n, f] : listeners) f({kind, id, position});
}

void PointerEvents(const SDL_Event& e) {
    auto& w = W();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers below; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            TellPointers(e.type == SDL_MOUSEBUTTONDOWN ? WindowPointer::Down : WindowPointer::Up, 0,
                         Window::PointToPixel({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            TellPointers(WindowPointer::Move, 0, Window::PointToPixel({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = w.fingers.find(e.tfinger.fingerId);
            if (it == w.fingers.end()) {
                // A finger unknown here was cancelled by a focus loss while still down. Its moves
                // and its release are ignored until it touches again.
                if (e.type != SDL_FINGERDOWN) return;
                it = w.fingers.emplace(e.tfinger.fingerId, w.nextFinger++).first;
            }
            // Fingers come as fractions of the window.
            Vector2 p{e.tfinger.x * float(w.width), (1 - e.tfinger.y) * float(w.height)};
            auto kind = e.type == SDL_FINGERDOWN ? WindowPointer::Down
                                                 : (e.type == SDL_FINGERUP ? WindowPointer::Up : WindowPointer::Move);
            // The number is read before the erase, which makes `it` invalid.
            int id = it->second;
            if (e.type == SDL_FINGERUP) w.fingers.erase(it);
            TellPointers(kind, id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // Alt-tab in the middle of a drag: let every held control go.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The list is emptied before anyone is told, so later events from these fingers
                // count as unknown. Pointer 0 is cancelled whether or not the mouse button was
                // down, so listeners must accept a Cancel without a Down.
                auto fingers = w.fingers;
                w.fingers.clear();
                TellPointers(WindowPointer::Cancel, 0, {});
                for (auto& [f, n] : fingers) TellPointers(WindowPointer::Cancel, n, {});
            }
            break;
        default: break;
    }
}
}  // namespace

namespace {
void FocusEvents(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    bool has;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: has = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: has = true; break;
        default: return;
    }
    auto& w = W();
    // Minimising can bring both a minimised and a focus-lost event; listeners hear only of a real
    // change, so they are told once.
    if (has == w.hasFocus) return;
    w.hasFocus = has;
    auto listeners = w.focus;
    for (auto& [id, f] : listeners) f(has);
}
}  // namespace

// The order matters: the size is refreshed before PointerEvents, which turns positions into pixels
// with it. On a focus loss the focus listeners are told before the pointers are cancelled.
void Window::DispatchEvent(const void* sdlEvent) {
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    FocusEvents(*e);
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED))
        RefreshSize();
    sdl::ImGuiProcessEvent(*e);
    PointerEvents(*e);
}

void Window::DrawOverlays() {
    // Drawn in the order they were added, so a later overlay lies over an earlier one. The copy
    // lets an overlay remove itself while drawing.
    auto overlays = W().overlays;
    for (auto& [id, f] : overlays) f();
}

}  // namespace kokoro

namespace kokoro::sdl {
// Null until Open succeeds and again after Close, so callers have to check it.
SDL_Window* NativeWindow() { return W().window; }
SDL_GLContext NativeContext() { return W().context; }
bool ImGuiAttached() { return W().imgui; }
void SetImGuiAttached(bool on) { W().imgui = on; }
}  // namespace kokoro::sdl
