// The application services' view of the machine, through SDL.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

namespace kokoro::sdl {
std::string PlatformName() { return SDL_GetPlatform(); }
}  // namespace kokoro::sdl
