// A recorded session, read back for a headless replay: a header (the seed, the first scene, the
// screen, the settings store as the session found it, and what the game had logged and told the
// player before its first frame), each frame's time step, and every input event, each at the
// frame the window fed it.
//
//   # A recorded session. Play it back: kokoro --headless --replay FILE --dump DUMP.json
//   recording 1
//   seed 7
//   scene School                                 (a scene file: its absolute path, %-escaped)
//   screen 640 360 window keep native 1280 720
//   store {"Money":{"type":"int","value":10},...}
//   log warn settings%20store%20...              (each %-escaped, in the order they came)
//   notice The%20game%20closed%20...
//   step 1 0.0166
//   at frame 1 hold W
//   at frame 1 pointer down 0 312 200
//   ...
//
// A recording is data, not a script: it holds only what the recorder writes. Its input comes in
// frame order, at its step's frame or the next; a script's commands (a dump, a call, a warp, a
// click, a set, an ad's failure) and times in seconds refuse the file. The recorder flushes after
// every frame, so a session that crashed still replays up to its last whole line.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "runner/ScriptCommand.h"

namespace kokoro {

struct Recording {
    unsigned long long seed = 0;
    std::string scene;
    int width = 1280, height = 720;
    bool fullscreen = false, keep = false;
    int nativeWidth = 1280, nativeHeight = 720;
    // The store's values as the session found them.
    struct Stored {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    std::vector<Stored> store;
    // The log's lines and the notices from before the session's first frame, in order: the replay
    // starts from them, so that it ends with the session's log.
    struct Said {
        enum class Kind { Game, Warn, Error, Notice };
        Kind kind;
        std::string text;
    };
    std::vector<Said> startup;
    std::vector<double> steps;            // frame 1's time step first
    std::vector<ScriptCommand> commands;  // by frame, in the order of the file
};

// Reads a recording; throws std::runtime_error with "FILE:LINE: what" (one line, its words shown
// with ShownText) on the first line the recorder would not have written. A byte-order mark and
// Windows line ends are read as if they were not there; a last line cut short (the session ended
// mid-write) is left out.
Recording ReadRecording(const std::string& text, const std::string& file);

// Fills the settings store with a recording's values, as the session's store held them.
void ApplyRecordedStore(const Recording& r);
// Puts the log's lines and the notices of the session's start in place of the replay's own.
void ApplyRecordedStartup(const Recording& r);

}  // namespace kokoro
