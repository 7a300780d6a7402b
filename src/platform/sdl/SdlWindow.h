// Inside the SDL folder only: the raw window and context, and the ImGui side's switch.
#pragma once

#include <SDL.h>

namespace kokoro::sdl {
SDL_Window* NativeWindow();
SDL_GLContext NativeContext();
bool ImGuiAttached();
void SetImGuiAttached(bool on);
void ImGuiProcessEvent(const SDL_Event& e);
}  // namespace kokoro::sdl
