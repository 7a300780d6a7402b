// Dear ImGui's SDL side (its window, mouse, keyboard and text input) for the interface layer,
// which owns the ImGui context and draws with it. Neither SDL nor ImGui shows in this header.
#pragma once

namespace kokoro::sdl {
// Needs the window open and an ImGui context current; false when the backend refuses.
bool ImGuiAttach();
void ImGuiNewFrame();
void ImGuiDetach();
}  // namespace kokoro::sdl
