// ImGui's SDL backend on the game's window; the window's event pump feeds it while attached.
#include "platform/sdl/ImGuiPlatform.h"

#include <SDL.h>

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "platform/sdl/SdlWindow.h"

namespace kokoro::sdl {

bool ImGuiAttach() {
    SDL_Window* w = NativeWindow();
    if (!w || !ImGui_ImplSDL2_InitForOpenGL(w, NativeContext())) return false;
    SetImGuiAttached(true);
    return true;
}

void ImGuiNewFrame() { ImGui_ImplSDL2_NewFrame(); }

void ImGuiDetach() {
    if (!ImGuiAttached()) return;
    SetImGuiAttached(false);
    ImGui_ImplSDL2_Shutdown();
}

void ImGuiProcessEvent(const SDL_Event& e) {
    if (ImGuiAttached()) ImGui_ImplSDL2_ProcessEvent(&e);
}

}  // namespace kokoro::sdl
