// What SDL tells the application services about the machine.
#pragma once

#include <string>

namespace kokoro::sdl {
// The operating system's name as SDL gives it ("Linux", "Windows", "Android", ...).
std::string PlatformName();
}  // namespace kokoro::sdl
