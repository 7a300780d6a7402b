// ImGui's SDL backend on the game's window; the window's event pump feeds it while attached.
#include "platform/sdl/ImGuiPlatform.h"

#include <SDL.h>

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <string>

#include "platform/sdl/ImGuiText.h"
#include "platform/sdl/SdlWindow.h"

namespace kokoro::sdl {

namespace {
// The clipboard as the backend reaches it, wrapped so that a pasted emoji keeps its character.
const char* (*gGetClipboard)(void*) = nullptr;
void (*gSetClipboard)(void*, const char*) = nullptr;

const char* GetClipboard(void* user) {
    static std::string held;
    const char* text = gGetClipboard ? gGetClipboard(user) : nullptr;
    held = text ? ToImGuiText(text) : "";
    return held.c_str();
}
void SetClipboard(void* user, const char* text) {
    if (gSetClipboard) gSetClipboard(user, FromImGuiText(text ? text : "").c_str());
}
}  // namespace

bool ImGuiAttach() {
    SDL_Window* w = NativeWindow();
    if (!w || !ImGui_ImplSDL2_InitForOpenGL(w, NativeContext())) return false;
    ImGuiIO& io = ImGui::GetIO();
    gGetClipboard = io.GetClipboardTextFn;
    gSetClipboard = io.SetClipboardTextFn;
    io.GetClipboardTextFn = GetClipboard;
    io.SetClipboardTextFn = SetClipboard;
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
    if (!ImGuiAttached()) return;
    // Typed text reaches the editor with stand-ins for what its 16-bit characters cannot hold.
    if (e.type == SDL_TEXTINPUT) {
        ImGui::GetIO().AddInputCharactersUTF8(ToImGuiText(e.text.text).c_str());
        return;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
}

}  // namespace kokoro::sdl
