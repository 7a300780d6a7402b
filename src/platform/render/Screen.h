// The size of the picture the game draws into. With a window it is the window's drawable size;
// headless runs have no window but keep a screen size so that cameras still project.
#pragma once

#include "platform/sdl/Window.h"

namespace kokoro {

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Asks for a size and mode. Asking again for what is already set costs nothing; sizes
    // below 1 pixel are refused with a log line. Headless, the new size is simply taken.
    static void SetResolution(int width, int height, bool fullscreen);
    // The display's own size (headless: the screen size the run started with).
    static Resolution currentResolution();

    // True when the game's resolution requests are only noted: a run started with --windowed
    // (or a screenshot) keeps the window it was given.
    static bool keepsWindow();

    // Headless screen size (main sets it; 1280 × 720 by default); `keep` as a --windowed run.
    static void SetHeadlessSize(int width, int height, bool keep = false);
    // A replay's screen, as the recorded window had it: its size and mode now, and the display's
    // own size (what "Native" means).
    static void SetHeadlessScreen(int width, int height, bool fullscreen);
    static void SetHeadlessNative(int width, int height);
};

}  // namespace kokoro
