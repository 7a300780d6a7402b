// Application services: is this a phone (or an emulated one), is this a development run, the
// frame rate the main loop paces to, the build's version, quitting, and opening one of the few
// web pages the build allows. All static: there is one application.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kokoro {

class Application {
public:
    // Set once by main from the command line (--mobile, --dev, --headless).
    static void Configure(bool mobile, bool editor, bool headless);

    static bool isMobilePlatform() { return mobile_; }
    // "Android" while a phone is emulated, otherwise the desktop's own name ("Linux").
    static std::string platform();
    static bool isEditor() { return editor_; }
    static bool isHeadless() { return headless_; }
    // A run inside a web page: it cannot quit (the tab is the player's to close) and opens the
    // game's pages in a new tab. Set by main in the browser build.
    static bool isBrowser() { return browser_; }
    static void SetBrowser(bool browser) { browser_ = browser; }

    // Frames per second the main loop paces to; -1 means the platform's default (vsync on a
    // desktop, 30 on a phone as phones do to save battery).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // 0 paces by targetFrameRate alone, 1 waits for every display refresh.
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int n) { vSyncCount_ = n < 0 ? 0 : n; }
    // Seconds one frame should last under the current settings; 0 when vsync sets the pace.
    static double FrameInterval();
    // Sleeps out the rest of the current frame's interval; main calls it once a frame.
    static void PaceFrame();

    // The version the build declares (CMake's project version).
    static const char* version();

    // Asks the main loop to end after this frame.
    static void Quit();

    // The address the build gives a named page ("profile", "channel", "chat"); "" when unknown.
    static std::string WebPage(const std::string& name);
    static std::vector<std::string> allowedUrls();
    // Opens an allowed address in the system's browser (xdg-open, started without a shell).
    // Addresses not on the build's list are refused and logged. Headless runs only record
    // the address. Returns whether the address was accepted.
    static bool OpenURL(const std::string& url);
    // Addresses accepted by OpenURL, in order (what a headless run would have opened).
    static const std::vector<std::string>& openedUrls() { return opened_; }
    // Addresses whose opener started but then found no browser (it ended with a failure), in
    // order, each handed out once; the opener ends on its own time, so callers ask each frame.
    static std::vector<std::string> TakeFailedOpens();

    // Whether the window has the player's attention. The window calls SetFocused(false) when it
    // loses the keyboard focus or is minimised and SetFocused(true) when it is back; listeners
    // (the pause menu) hear each change once, on the frame loop.
    static bool hasFocus() { return focused_; }
    static void SetFocused(bool focused);
    static int AddFocusListener(std::function<void(bool hasFocus)> listener);
    static void RemoveFocusListener(int id);

    // Back to a desktop, non-editor, windowed application with nothing opened; for tests.
    static void Reset();

private:
    static inline bool mobile_ = false, editor_ = false, headless_ = false, browser_ = false;
    static inline int targetFrameRate_ = -1, vSyncCount_ = 1;
    static inline std::vector<std::string> opened_;
    static inline bool focused_ = true;
    static inline int nextFocusId_ = 1;
    static inline std::map<int, std::function<void(bool)>> focusListeners_;
};

}  // namespace kokoro
