// OpenGL for the browser build: WebGL 2 is OpenGL ES 3.0. The renderer's few desktop calls get
// their ES forms here, and its GLSL, written once as "#version 330 core", is handed to WebGL as
// "#version 300 es" with the precisions desktop GLSL leaves unsaid.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>
#include <string>

namespace kokoro::web {

// The context is ES 3.0, which has everything of desktop 3.3 the renderer uses.
inline int GlVersion() { return 33; }
// No program binaries in WebGL: the compiled-program cache stays off.
inline bool HasGlExtension(const char*) { return false; }

inline void DrawBufferNone() {
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

// The shader's source as WebGL takes it.
inline std::string EsShader(const char* source) {
    constexpr const char* kDesktop = "#version 330 core";
    std::string s = source;
    if (s.compare(0, std::strlen(kDesktop), kDesktop) == 0)
        s.replace(0, std::strlen(kDesktop),
                  "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;");
    return s;
}

}  // namespace kokoro::web
