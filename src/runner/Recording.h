// A recorded session, read back for a headless replay: a header (the seed, the first scene, the
// screen, the settings store as the session found it), each frame's time step, and a script of
// every input event, each at the frame the window fed it.
//
//   recording 1
//   seed 7
//   scene School
//   screen 640 360 window keep native 1280 720
//   store {"Money":{"type":"int","value":10},...}
//   step 1 0.0166
//   at frame 1 hold W
//   at frame 1 pointer down 0 312 200
//   ...
//
// The recorder flushes after every frame, so a session that crashed still replays up to its
// last whole line.
#pragma once

#include <string>
#include <vector>

#include "runner/ScriptCommand.h"

namespace kokoro {

struct Recording {
    unsigned long long seed = 0;
    std::string scene;
    int width = 1280, height = 720;
    bool fullscreen = false, keep = false;
    int nativeWidth = 1280, nativeHeight = 720;
    std::string store;          // the store's values as JSON: {"KEY": {"type": ..., "value": ...}}
    std::vector<double> steps;  // frame 1's time step first
    std::vector<ScriptCommand> commands;
};

// Reads a recording; throws std::runtime_error with "FILE:LINE: what" on the first bad line. A
// last line cut short (the session ended mid-write) is left out.
Recording ReadRecording(const std::string& text, const std::string& file);

// Fills the settings store with a recording's values, as the session's store held them.
void ApplyRecordedStore(const Recording& r);

}  // namespace kokoro
