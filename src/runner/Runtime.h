// The services main wires in: every layer's component types, and the backends of this run.
#pragma once

#include <string>

#include "platform/sdl/Window.h"
#include "runner/Options.h"
#include "runner/Types.h"

namespace kokoro {

// Chooses the backends (a window or none, real or silent audio) and adds their systems.
void ConfigureServices(const Options& o);
void ShutdownServices();
// The window's stored place: "X Y W H full|window"; false for anything else (out of range too).
std::string WritePlacement(const WindowPlacement& p);
bool ReadPlacement(const std::string& text, WindowPlacement& out);
// The windowed game loop, paced to the target frame rate; returns the exit code.
int RunWindowed(const Options& o);

}  // namespace kokoro
