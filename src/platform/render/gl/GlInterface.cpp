// The interface's ImGui lists drawn with OpenGL, by ImGui's own OpenGL 3 backend.
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "platform/render/gl/GlRenderer.h"

namespace kokoro::gl {

// Keeps ImGui's OpenGL backend behind one flag, interface_, which is set here and cleared by
// ShutdownInterface; while it is false, the frame, draw and font calls do nothing.
bool GlRenderer::InitInterface() {
    if (interface_) return true;
#ifdef __EMSCRIPTEN__
    interface_ = ImGui_ImplOpenGL3_Init("#version 300 es");  // WebGL 2
#else
    interface_ = ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    return interface_;
}

void GlRenderer::NewInterfaceFrame() {
    if (interface_) ImGui_ImplOpenGL3_NewFrame();
}

void GlRenderer::DrawInterface(void* imguiDrawData) {
    if (interface_ && imguiDrawData) ImGui_ImplOpenGL3_RenderDrawData(static_cast<ImDrawData*>(imguiDrawData));
}

void GlRenderer::RebuildInterfaceFonts() {
    if (!interface_) return;
    // The old texture goes first, since creating another would overwrite its handle and leak it.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void GlRenderer::ShutdownInterface() {
    if (!interface_) return;
    // Cleared so that a second call returns early; ImGui asserts when its backend is shut down
    // twice.
    interface_ = false;
    ImGui_ImplOpenGL3_Shutdown();
}

}  // namespace kokoro::gl

namespace kokoro {
std::unique_ptr<RenderBackend> RenderBackend::MakeGl() { return std::make_unique<gl::GlRenderer>(); }
}  // namespace kokoro
