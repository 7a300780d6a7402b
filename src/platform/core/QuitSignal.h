// SIGTERM and SIGINT end the game the way Quit does: the first asks the frame loop to stop, so
// the store is saved and the window closed on the way out. A loop that is stuck (a frame that
// never ends, a lost display) cannot hear that, so the game ends at once on a second signal, or
// by itself when the loop has not noticed the first within kNoticeSeconds, or has not finished
// shutting down within kShutdownSeconds of noticing.
#pragma once

namespace kokoro {

class QuitSignal {
public:
    static constexpr unsigned kNoticeSeconds = 1;
    static constexpr unsigned kShutdownSeconds = 3;

    // Before SDL starts: SDL only takes these signals when nobody else has.
    static void Install();
    // The signal that asked the game to end, 0 if none. The frame loop asks once a frame; the
    // first time it sees one it logs it and gives the shutdown its own time limit.
    static int received();
    static bool Notice();
    // The way out is done: no time limit runs past this point.
    static void Disarm();
};

}  // namespace kokoro
