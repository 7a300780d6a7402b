// Writes a recording of a windowed session as it is played (see Recording.h for the format):
// the header, each frame's time step before the frame runs, and every input event the window
// feeds, flushed after every frame so that a crash loses at most the frame it happened in.
#pragma once

#include <cstdio>
#include <string>

#include "platform/input/Input.h"

namespace kokoro {

struct PointerEvent;

class Recorder : public InputSource {
public:
    ~Recorder() override;
    // Opens the file and writes the header; false with a one-line reason when it cannot.
    bool Open(const std::string& path, unsigned long long seed, const std::string& scene, std::string& error);
    // Hooks into the input, the interface and the window; Stop undoes it.
    void Start();
    void Stop();
    // Before each frame runs: its time step.
    void Step(double dt);
    // Watches the screen (a resize, full screen) once the window's events are in.
    void Poll() override;
    void Focus(bool hasFocus);

    bool isOpen() const { return file_ != nullptr; }

private:
    void Line(const std::string& command);
    std::FILE* file_ = nullptr;
    int frame_ = 0;
    int width_ = 0, height_ = 0;
    bool full_ = false;
};

}  // namespace kokoro
