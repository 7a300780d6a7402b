// The OpenGL 3.3 core backend: a sky gradient, one sun with a PCF shadow map, flat-coloured
// lambert meshes with hemisphere ambient, a soft rim and distance fog, then particles and
// prompt labels as camera-facing sprites. Meshes are drawn instanced, one call per primitive.
#include "platform/render/gl/GlRenderer.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#include "platform/web/WebGl.h"  // WebGL 2: OpenGL ES 3.0, and the few desktop calls' ES forms
#define epoxy_gl_version kokoro::web::GlVersion
#define epoxy_has_gl_extension kokoro::web::HasGlExtension
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Primitives.h"
#include "platform/data/Model.h"
#include "platform/render/FramePacket.h"
#include "platform/render/RenderMath.h"
#include "platform/render/gl/TextAtlas.h"

namespace kokoro::gl {
namespace {

// What every lit vertex side ends with. Per pixel (the full look) it hands the surface on to the
// fragment side; with VERTEX_LIGHTING (a CPU rasterizer, which pays for every instruction of
// every pixel) it lights the vertex itself, in sun and in shadow, fog and gamma included, so
// that a pixel only looks up its shadow and picks between the two colours.
const char* kLitVertexTail = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;
uniform float uNormalOffset;
#ifdef VERTEX_LIGHTING
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform int uShadowsOn;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec3 vSunlit;
out vec3 vShadowed;
out vec3 vShadowCoord;
#ifdef SEE_THROUGH
out float vAlpha;
#endif
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
out float vReceive;
#endif
void Finish(vec3 w, vec3 n, vec4 color, float receive) {
    // Pushed out along the normal, more where the sun grazes, so surfaces do not shadow
    // themselves.
    float grazing = 1.0 - abs(dot(n, -uSunDir));
    vec4 lp = uLightViewProj * vec4(w + n * uNormalOffset * (0.5 + grazing), 1.0);
#ifdef VERTEX_LIGHTING
    vec3 l = -uSunDir;
    float ndl = dot(n, l);
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toCam = uCamPos - w;
    float dist = length(toCam);
    float rim = 1.0 - max(dot(n, toCam / max(dist, 1e-4)), 0.0);
    rim = rim * rim * rim;
    vec3 base = color.rgb * hemi + rim * 0.18 * uAmbientSky;
    vec3 sun = color.rgb * uSunColor * diffuse + rim * 0.18 * uSunColor * 0.3;
    float d = dist * uFogDensity;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    bool receives = uShadowsOn == 1 && receive > 0.5 && ndl > 0.0;
    vec3 lit = mix(base + sun, uFogColor, fog);
    vec3 dark = receives ? mix(base + sun * (1.0 - uShadowStrength), uFogColor, fog) : lit;
    vSunlit = sqrt(max(lit, vec3(0.0)));
    vShadowed = sqrt(max(dark, vec3(0.0)));
    vShadowCoord = lp.xyz / lp.w * 0.5 + 0.5;
#ifdef SEE_THROUGH
    vAlpha = color.a;
#endif
#else
    vWorld = w;
    vNormal = n;
    vColor = color;
    vReceive = receive;
    vLight = lp;
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iReceive;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    Finish((m * vec4(aPos, 1.0)).xyz, normalize(mat3(iN0, iN1, iN2) * aNormal), iColor, iReceive);
}
)";

// Characters: each vertex blended between up to four of its joints' matrices, which carry it
// from the model's rest pose straight into the world.
const char* kSkinnedVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uJoints[16];
uniform vec4 uTint;
uniform float uReceive;
void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    Finish((skin * vec4(aPos, 1.0)).xyz, normalize(mat3(skin) * aNormal), aColor * uTint, uReceive);
}
)";

const char* kSkinnedShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uJoints[16];
uniform mat4 uLightViewProj;
void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    gl_Position = uLightViewProj * skin * vec4(aPos, 1.0);
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
in float vReceive;
uniform vec3 uSunDir;       // the way sunlight travels
uniform vec3 uSunColor;     // linear, times intensity
uniform float uShadowStrength;
uniform int uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uBlended;       // the see-through pass: the instance's alpha is kept
out vec4 fragColor;

float ShadowAt(vec4 lp) {
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
#if defined(ONE_TAP_SHADOWS)
    float lit = texture(uShadowMap, p);
#elif defined(FOUR_TAP_SHADOWS)
    // Four, each softened by the map's own 2 x 2 filter, cover nearly the nine taps' footprint.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * uShadowTexel * 1.6, p.z));
    float lit = sum / 4.0;
#else
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.25, p.z));
    float lit = sum / 9.0;
#endif
    // Fade out toward the edge of the mapped area instead of a hard border.
    vec2 e = min(p.xy, 1.0 - p.xy);
    float edge = clamp(min(e.x, e.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, edge);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = vColor.rgb;
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    float shadow = 1.0;
    if (uShadowsOn == 1 && vReceive > 0.5 && ndl > 0.0) shadow = ShadowAt(vLight);
    float sunVis = mix(1.0, shadow, uShadowStrength);
    // Wrapped a little so the terminator is soft, as flat-coloured characters read better.
    float diffuse = clamp((dot(n, l) + 0.15) / 1.15, 0.0, 1.0);
    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCamPos - vWorld);
    float rim = 1.0 - max(dot(n, v), 0.0);
    rim = rim * rim * rim;
    vec3 color = albedo * (hemi + uSunColor * diffuse * sunVis) + rim * 0.18 * (uAmbientSky + uSunColor * 0.3 * sunVis);
    float d = length(vWorld - uCamPos) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
    fragColor = vec4(sqrt(max(color, vec3(0.0))), uBlended == 1 ? vColor.a : 1.0);
}
)";

// The pixel side of VERTEX_LIGHTING: one tap of the shadow map (softened by its own 2 x 2
// filter unless the quality reads single texels), faded out toward the mapped area's edge,
// picks between the vertex's two colours.
// Only the see-through variant (SEE_THROUGH) carries the alpha: on a CPU rasterizer every
// value handed across a triangle costs at each of its pixels.
const char* kVertexLitFs = R"(#version 330 core
in vec3 vSunlit;
in vec3 vShadowed;
in vec3 vShadowCoord;
#ifdef SEE_THROUGH
in float vAlpha;
#else
const float vAlpha = 1.0;
#endif
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    vec3 p = vShadowCoord;
    vec2 e = min(p.xy, 1.0 - p.xy);
    float edge = clamp(min(e.x, e.y) * 12.0, 0.0, 1.0);
    float shadow = p.z >= 1.0 ? 1.0 : mix(1.0, texture(uShadowMap, p), edge);
    fragColor = vec4(mix(vShadowed, vSunlit, shadow), vAlpha);
}
)";

// The floor of a frame's cost: every surface in its own colour, unlit (the meshes' and the
// skinned vertex sides feed it).
const char* kFlatFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
)";

const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// The view ray of each corner, from the inverse view-projection: before the divide by w (of
// one sign all over the screen) it is linear across the screen, so it is worked out per vertex
// and only normalized per pixel. The corners are of one screen-filling triangle, or of the
// pieces of the screen the world leaves open.
const char* kSkyVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = aPos;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = (w.xyz - uCamPos * w.w) * sign(w.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's colour for a view direction, gamma included.
const char* kSkyColor = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uHasSun;
vec3 SkyColor(vec3 dir) {
    float h = dir.y;
    vec3 color = mix(uHorizon, uTop, sqrt(clamp(h, 0.0, 1.0)));
    // Below the horizon a slightly darker, warmer haze, so the world does not float.
    vec3 ground = uHorizon * vec3(0.82, 0.8, 0.76);
    color = h < 0.0 ? mix(uHorizon, ground, clamp(-h * 3.0, 0.0, 1.0)) : color;
    if (uHasSun == 1) {
        float s = max(dot(dir, -uSunDir), 0.0);
        float s2 = s * s, s8 = s2 * s2 * s2 * s2, s64 = s8 * s8 * s8 * s8 * s8 * s8 * s8 * s8;
        color += uSunColor * (s8 * 0.12 + s64 * 0.25 + smoothstep(0.9993, 0.9997, s) * 2.0);
    }
    return sqrt(max(color, vec3(0.0)));
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
out vec4 fragColor;
void main() { fragColor = vec4(SkyColor(normalize(vDir)), 1.0); }
)";

const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 iCenter;   // xyz, mode
layout(location = 2) in vec4 iRect;     // offset xy, half size xy (world units)
layout(location = 3) in vec4 iUv;       // bottom-left, top-right
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
flat out int vMode;
void main() {
    vec2 local = aCorner * iRect.zw;
    vec3 p = iCenter.xyz + uRight * (iRect.x + local.x) + uUp * (iRect.y + local.y);
    vUv = mix(iUv.xy, iUv.zw, aCorner * 0.5 + 0.5);
    vLocal = local;
    vHalf = iRect.zw;
    vColor = iColor;
    vMode = int(iCenter.w + 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float a;
    if (vMode == 0) {
        // A soft round speck.
        float r = length(vLocal / vHalf);
        a = 1.0 - smoothstep(0.55, 1.0, r);
    } else if (vMode == 1) {
        a = texture(uFont, vUv).r;
    } else {
        // A rounded plate: a disc when square, a pill when wide, with a smooth edge.
        float rad = min(vHalf.x, vHalf.y);
        vec2 q = abs(vLocal) - (vHalf - vec2(rad));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
        a = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    }
    a *= vColor.a;
    if (a <= 0.002) discard;
    fragColor = vec4(sqrt(max(vColor.rgb, vec3(0.0))), a);
}
)";

GLuint Compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
#ifdef __EMSCRIPTEN__
    std::string es = web::EsShader(src);
    src = es.c_str();
#endif
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Kept retrievable so that the program cache can store what the driver made.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// ---- compiled programs kept between runs -------------------------------------------------
// Compiling the shaders is most of a cold start. What the driver made is kept in the data
// folder's cache (shaders/), one file per program, named by a hash of the driver and the
// sources. A file that is short, damaged, from another driver or refused by it is a miss: the
// program is compiled again and the file replaced. Nothing of it is ever fatal.
constexpr char kProgramMagic[8] = {'K', 'K', 'P', 'R', 'O', 'G', '0', '1'};

uint64_t Fnv(uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // a separator, so that "ab"+"c" differs from "a"+"bc"
}

std::string GlString(GLenum name) {
    const auto* v = reinterpret_cast<const char*>(glGetString(name));
    return v ? v : "";
}

bool ProgramBinariesWork() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

struct ProgramCache {
    std::string dir;  // empty: no cache (no data folder, or the driver keeps no binaries)
    int hits = 0, misses = 0;

    void Open() {
        dir.clear();
        if (Paths::DataDir().empty() || !ProgramBinariesWork()) return;
        std::error_code ec;
        std::string d = Paths::DataDir() + "/shaders";
        std::filesystem::create_directories(d, ec);
        if (!ec) dir = d;
    }
    std::string PathFor(const char* vs, const char* fs) const {
        uint64_t h = 1469598103934665603ull;
        for (GLenum n : {GLenum(GL_VENDOR), GLenum(GL_RENDERER), GLenum(GL_VERSION)}) h = Fnv(h, GlString(n));
        h = Fnv(Fnv(h, vs), fs);
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
        return dir + "/" + name;
    }
    // The file's checksum, seeded with its own name: a program stored under another
    // program's name is a miss too.
    static uint64_t Check(const std::string& path, std::string_view body) {
        return Fnv(Fnv(1469598103934665603ull, std::filesystem::path(path).filename().string()), body);
    }
    // A program from its file, or 0 on any miss.
    GLuint Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return 0;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        struct Header {
            char magic[8];
            uint32_t format;
            uint32_t length;
            uint64_t check;
        } head;
        if (bytes.size() < sizeof head) return 0;
        std::memcpy(&head, bytes.data(), sizeof head);
        std::string_view body(bytes.data() + sizeof head, bytes.size() - sizeof head);
        if (std::memcmp(head.magic, kProgramMagic, sizeof head.magic) != 0 || head.length != body.size() ||
            head.check != Check(path, body))
            return 0;
        GLuint p = glCreateProgram();
        glProgramBinary(p, head.format, body.data(), GLsizei(body.size()));
        GLint ok = GL_FALSE;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        while (glGetError() != GL_NO_ERROR) ok = GL_FALSE;  // a refused format raises an error
        if (!ok) {
            glDeleteProgram(p);
            return 0;
        }
        return p;
    }
    void Store(const std::string& path, GLuint p) {
        GLint length = 0;
        glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length <= 0) return;
        std::string body(size_t(length), '\0');
        GLenum format = 0;
        GLsizei got = 0;
        glGetProgramBinary(p, length, &got, &format, body.data());
        while (glGetError() != GL_NO_ERROR) got = 0;
        if (got <= 0) return;
        body.resize(size_t(got));
        struct {
            char magic[8];
            uint32_t format;
            uint32_t length;
            uint64_t check;
        } head;
        std::memcpy(head.magic, kProgramMagic, sizeof head.magic);
        head.format = format;
        head.length = uint32_t(body.size());
        head.check = Check(path, body);
        std::string file(reinterpret_cast<const char*>(&head), sizeof head);
        file += body;
        std::string why;
        if (!AtomicFile::Write(path, file, why)) Log::Warn("renderer: program cache not written: " + why);
    }
    GLuint Link(const char* vs, const char* fs, std::string* error) {
        if (dir.empty()) return kokoro::gl::Link(vs, fs, error);
        std::string path = PathFor(vs, fs);
        if (GLuint p = Load(path)) {
            ++hits;
            return p;
        }
        ++misses;
        GLuint p = kokoro::gl::Link(vs, fs, error);
        if (p) Store(path, p);
        return p;
    }
};

// A shader's source with a line of defines after its version line.
std::string WithDefines(const char* src, const std::string& defines) {
    std::string s = src;
    size_t eol = s.find('\n');
    return eol == std::string::npos ? s : s.substr(0, eol + 1) + defines + s.substr(eol + 1);
}

// Uniform locations, looked up once per program.
struct Uniforms {
    GLuint program = 0;
    std::unordered_map<std::string, GLint> loc;
    GLint operator[](const char* name) {
        auto it = loc.find(name);
        if (it != loc.end()) return it->second;
        GLint l = glGetUniformLocation(program, name);
        loc.emplace(name, l);
        return l;
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
    size_t instanceCapacity = 0;
};

struct GpuSkinned {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// The most joints a skinned draw carries (the shaders' uJoints array).
constexpr size_t kMaxJoints = 16;

struct SpriteGpu {
    float center[4];
    float rect[4];
    float uv[4];
    float color[4];
};

}  // namespace

struct GlRenderer::Impl {
    Uniforms shadow, sky, sprite, skinnedShadow, flat, flatSkinned;
    static constexpr int kLitVariants = 5;
    Uniforms meshLit[kLitVariants], skinnedLit[kLitVariants];  // by LitProgram's variant
    bool litFailed[kLitVariants] = {};
    ProgramCache programs;
    // A software rasterizer pays for every sample of every pixel: the 3D picture is
    // multisampled (in a buffer of its own, resolved into the window) only on a real GPU.
    bool software = false;
    int samples = 0;     // of the buffer made now
    int maxSamples = 0;  // what the driver offers
    bool multisampleFailed = false;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;  // same format, one sample: the window's may differ
    int msaaW = 0, msaaH = 0;
    GLuint target = 0;  // where this frame's 3D picture is drawn
    std::unordered_map<const SkinnedMesh*, GpuSkinned> skins;
    GLuint skyVao = 0, skyCorners = 0;
    size_t skyCapacity = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // The settled world's part of the shadow map, kept between frames (settledShadowCache).
    GLuint settledFbo = 0, settledTex = 0;
    int settledSize = 0;
    uint64_t settledKey = 0;
    int settledRedraws = 0;
    // What of the shadow map differs from the kept map: the texels this frame's moving casters
    // may have written, in tiles, so the next frame copies back only those. `mapIsSettled`:
    // the map outside those tiles equals the kept map.
    static constexpr int kDirtyTile = 16;
    std::vector<uint8_t> dirtyTiles;
    int dirtyTilesAcross = 0;
    bool mapIsSettled = false;
    int lastRestoreBlits = -1;  // the copies the last frame made back (-1: the whole map)
    // What the shadow map holds now was drawn from (CastersKey): a frame whose casters and sun
    // are all as they were leaves the map as it is. 0: nothing trusted.
    uint64_t mapKey = 0;
    std::unordered_map<const Mesh*, std::pair<Vector3, Vector3>> meshBounds;
    std::unordered_map<const SkinnedMesh*, std::vector<std::pair<Vector3, Vector3>>> jointBounds;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint spriteVao = 0, spriteQuad = 0, spriteInstances = 0;
    size_t spriteCapacity = 0;
    GLuint fontTex = 0;
    TextAtlas font;
    bool fontOk = false;
    std::vector<SpriteGpu> sprites;
    std::vector<TextAtlas::Quad> glyphs;
    PassTimes times;
    std::chrono::steady_clock::time_point timedUpTo;

    // With the frame's passes timed: waits for what was asked so far and adds the time since
    // the last mark to `slot`.
    void Mark(const FramePacket& f, double& slot) {
        if (!f.timePasses) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        slot += std::chrono::duration<double, std::milli>(now - timedUpTo).count();
        timedUpTo = now;
    }

    GpuMesh& Upload(const Mesh* m) {
        auto it = meshes.find(m);
        if (it != meshes.end()) return it->second;
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        std::vector<float> v;
        v.reserve(m->positions.size() * 6);
        for (size_t i = 0; i < m->positions.size(); ++i) {
            const Vector3& p = m->positions[i];
            const Vector3& n = m->normals[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = GLsizei(m->indices.size());

        glGenBuffers(1, &g.instances);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const GLsizei stride = sizeof(MeshInstance);
        auto attr = [&](GLuint loc, int n, size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
            glVertexAttribDivisor(loc, 1);
        };
        for (int c = 0; c < 4; ++c) attr(2 + c, 4, offsetof(MeshInstance, model) + size_t(c) * 16);
        for (int c = 0; c < 3; ++c) attr(6 + c, 3, offsetof(MeshInstance, normal) + size_t(c) * 12);
        attr(9, 4, offsetof(MeshInstance, color));
        attr(10, 1, offsetof(MeshInstance, receiveShadows));
        glBindVertexArray(0);
        return meshes.emplace(m, g).first->second;
    }

    GpuSkinned& Upload(const SkinnedMesh* m) {
        auto it = skins.find(m);
        if (it != skins.end()) return it->second;
        GpuSkinned g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        const size_t n = m->mesh.positions.size();
        std::vector<float> v;
        v.reserve(n * 18);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = m->mesh.positions[i];
            const Vector3& nr = m->mesh.normals[i];
            float c[3];
            rmath::LinearRgb(m->colors[i], c);
            const auto& j = m->joints[i];
            const auto& w = m->weights[i];
            v.insert(v.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, c[0], c[1], c[2], m->colors[i].a, float(j[0]),
                               float(j[1]), float(j[2]), float(j[3]), w[0], w[1], w[2], w[3]});
        }
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        const GLsizei stride = 18 * sizeof(float);
        const int sizes[5] = {3, 3, 4, 4, 4}, offsets[5] = {0, 3, 6, 10, 14};
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(size_t(offsets[a]) * sizeof(float)));
        }
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->mesh.indices.size() * sizeof(uint32_t)),
                     m->mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = GLsizei(m->mesh.indices.size());
        glBindVertexArray(0);
        return skins.emplace(m, g).first->second;
    }

    void DrawSkinned(Uniforms& u, const SkinnedDraw& d) { DrawSkinned(u, d, d.mesh); }
    void DrawSkinned(Uniforms& u, const SkinnedDraw& d, const SkinnedMesh* mesh) {
        GpuSkinned& g = Upload(mesh);
        size_t joints = std::min(d.joints.size() / 16, kMaxJoints);
        glUniformMatrix4fv(u["uJoints"], GLsizei(joints), GL_FALSE, d.joints.data());
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }

    // The sun, sky, fog and shadow map of a lit program, for this camera.
    void SetLighting(Uniforms& u, const FramePacket& f, const CameraPass& pass) {
        glUniformMatrix4fv(u["uViewProj"], 1, GL_FALSE, pass.viewProjection.m);
        glUniformMatrix4fv(u["uLightViewProj"], 1, GL_FALSE, pass.lightViewProjection.m);
        Vector3 sd = f.sun.direction.normalized();
        glUniform3fv(u["uSunDir"], 1, &sd.x);
        float black[3] = {0, 0, 0};
        glUniform3fv(u["uSunColor"], 1, f.sun.present ? f.sun.color : black);
        glUniform1f(u["uShadowStrength"], f.sun.shadowStrength);
        glUniform1i(u["uShadowsOn"], f.sun.present && f.sun.shadows ? 1 : 0);
        glUniform1f(u["uShadowTexel"], 1.f / float(std::max(1, f.shadowMapSize)));
        // About one and a half shadow-map texels in world units.
        float radiusGuess = f.shadowDistance * 1.2f;
        glUniform1f(u["uNormalOffset"], 2.f * radiusGuess / float(std::max(1, f.shadowMapSize)) * 1.5f);
        glUniform3fv(u["uAmbientSky"], 1, f.ambientSky);
        glUniform3fv(u["uAmbientGround"], 1, f.ambientGround);
        glUniform3fv(u["uCamPos"], 1, &pass.position.x);
        glUniform3fv(u["uFogColor"], 1, f.skyHorizon);
        glUniform1f(u["uFogDensity"], f.fogDensity);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        ShadowFilter(f.quality.singleTexelShadows ? GL_NEAREST : GL_LINEAR);
        glUniform1i(u["uShadowMap"], 0);
    }

    // How the bound shadow map is read: one texel, or four blended (the hardware's own 2 x 2).
    GLint shadowFilter = GL_LINEAR;
    void ShadowFilter(GLint filter) {
        if (filter == shadowFilter) return;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        shadowFilter = filter;
    }

    // The lit programs for a quality, made on first use: per-pixel lighting with nine, four or
    // one shadow taps, or lighting per vertex with one tap, opaque or see-through (`blended`).
    Uniforms& LitProgram(const RenderQuality& q, bool skinnedVs, bool blended) {
        int variant = q.vertexLighting ? (blended ? 4 : 3) : q.shadowTaps <= 1 ? 2 : q.shadowTaps <= 4 ? 1 : 0;
        Uniforms& u = (skinnedVs ? skinnedLit : meshLit)[variant];
        if (u.program || litFailed[variant]) return u;
        static const char* kTaps[3] = {"", "#define FOUR_TAP_SHADOWS\n", "#define ONE_TAP_SHADOWS\n"};
        const bool perVertex = variant >= 3;
        std::string defines =
            std::string(perVertex ? "#define VERTEX_LIGHTING\n" : "") + (variant == 4 ? "#define SEE_THROUGH\n" : "");
        std::string vs = WithDefines(skinnedVs ? kSkinnedVs : kMeshVs, defines + kLitVertexTail);
        std::string fs = perVertex ? WithDefines(kVertexLitFs, defines) : WithDefines(kMeshFs, kTaps[variant]);
        std::string error;
        u.program = programs.Link(vs.c_str(), fs.c_str(), &error);
        if (!u.program) {
            // The full look, made at start, stands in for a variant this driver refuses.
            Log::Error("renderer: " + error);
            litFailed[variant] = true;
            return (skinnedVs ? skinnedLit : meshLit)[0];
        }
        return u;
    }

    // The skinned pass shares the meshes' lighting; only the vertex side differs.
    void SkinnedCharacters(const FramePacket& f, const CameraPass& pass, bool blended) {
        bool any = false;
        for (const SkinnedDraw& d : pass.skinned) any |= d.visible && ((d.color[3] < 1) == blended);
        if (!any) return;
        Uniforms& u = LitProgram(f.quality, true, blended);
        glUseProgram(u.program);
        SetLighting(u, f, pass);
        glUniform1i(u["uBlended"], blended ? 1 : 0);
        for (const SkinnedDraw& d : pass.skinned) {
            if (!d.visible || (d.color[3] < 1) != blended) continue;
            glUniform4fv(u["uTint"], 1, d.color);
            glUniform1f(u["uReceive"], d.receiveShadows);
            DrawSkinned(u, d);
        }
    }

    void UploadInstances(GpuMesh& g, const std::vector<MeshInstance>& inst) {
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        size_t bytes = inst.size() * sizeof(MeshInstance);
        if (bytes > g.instanceCapacity) {
            g.instanceCapacity = bytes * 3 / 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), inst.data());
    }

    void EnsureShadowMap(int size) {
        if (shadowTex && shadowSize == size) return;
        if (!shadowTex) {
            glGenTextures(1, &shadowTex);
            glGenFramebuffers(1, &shadowFbo);
        }
        shadowSize = size;
        mapIsSettled = false;
        mapKey = 0;
        DepthTarget(shadowTex, shadowFbo, size, true);
        shadowFilter = GL_LINEAR;
    }

    // A depth texture as the only attachment of its framebuffer, at size × size. `sampled`: read
    // by the lit programs, filtered and compared; otherwise only copied from.
    static void DepthTarget(GLuint tex, GLuint fbo, int size, bool sampled) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        const GLint filter = sampled ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        if (sampled) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
#ifdef __EMSCRIPTEN__
        web::DrawBufferNone();
#else
        glDrawBuffer(GL_NONE);
#endif
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The multisampled picture at the frame's size; 0 (the window itself) when it cannot be had.
    GLuint MultisampledTarget(int w, int h) {
        if (msaaFbo && msaaW == w && msaaH == h) return msaaFbo;
        if (!msaaFbo) {
            glGenFramebuffers(1, &msaaFbo);
            glGenRenderbuffers(1, &msaaColor);
            glGenRenderbuffers(1, &msaaDepth);
            glGenFramebuffers(1, &resolveFbo);
            glGenRenderbuffers(1, &resolveColor);
        }
        msaaW = w;
        msaaH = h;
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warn("renderer: multisampling off: its buffer cannot be made here");
            samples = 0;
            multisampleFailed = true;
            return 0;
        }
        return msaaFbo;
    }

    // Depth tested and written, back faces culled: how every pass of solid surfaces draws.
    // Primitives wind so that (b - a) × (c - a) points out; in our left-handed world that reads
    // clockwise from the front.
    static void DepthTestedCulled() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    }

    // Surfaces in their own colours, no sun, shadow, sky or blending: what the geometry alone
    // costs to draw.
    void FlatMeshes(const CameraPass& pass) {
        DepthTestedCulled();
        glUseProgram(flat.program);
        glUniformMatrix4fv(flat["uViewProj"], 1, GL_FALSE, pass.viewProjection.m);
        for (const MeshBatch& b : pass.batches) {
            DrawInstances(b.mesh, b.visible);
            DrawInstances(b.mesh, b.faded);
        }
        glUseProgram(flatSkinned.program);
        glUniformMatrix4fv(flatSkinned["uViewProj"], 1, GL_FALSE, pass.viewProjection.m);
        for (const SkinnedDraw& d : pass.skinned) {
            if (!d.visible) continue;
            glUniform4fv(flatSkinned["uTint"], 1, d.color);
            DrawSkinned(flatSkinned, d);
        }
        glDisable(GL_CULL_FACE);
    }

    // Marks the shadow-map tiles under a box's light-space footprint; `corners` are world points.
    void MarkDirty(const Vector3* corners, int count, const CameraPass& pass) {
        const float* m = pass.lightViewProjection.m;
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int i = 0; i < count; ++i) {
            const Vector3& p = corners[i];
            float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            if (w <= 1e-6f) {  // behind the sun's eye: anywhere
                lo[0] = lo[1] = -1;
                hi[0] = hi[1] = 1;
                break;
            }
            for (int k = 0; k < 2; ++k) {
                float v = (m[k] * p.x + m[4 + k] * p.y + m[8 + k] * p.z + m[12 + k]) / w;
                lo[k] = std::min(lo[k], v);
                hi[k] = std::max(hi[k], v);
            }
        }
        // A texel of margin all round for rasterization and the sun view's rounding.
        auto tile = [&](float ndc, float pad) {
            float t = ((ndc * 0.5f + 0.5f) * float(shadowSize) + pad) / float(kDirtyTile);
            return int(std::clamp(std::floor(t), 0.f, float(dirtyTilesAcross - 1)));
        };
        if (hi[0] < -1 || hi[1] < -1 || lo[0] > 1 || lo[1] > 1) return;
        int x0 = tile(lo[0], -1), x1 = tile(hi[0], 1), y0 = tile(lo[1], -1), y1 = tile(hi[1], 1);
        for (int y = y0; y <= y1; ++y)
            std::fill(dirtyTiles.begin() + y * dirtyTilesAcross + x0,
                      dirtyTiles.begin() + y * dirtyTilesAcross + x1 + 1, uint8_t(1));
    }

    void MarkDirty(const Mesh* mesh, const float* model, const CameraPass& pass) {
        auto it = meshBounds.find(mesh);
        if (it == meshBounds.end())
            it = meshBounds.emplace(mesh, std::make_pair(mesh->boundsMin(), mesh->boundsMax())).first;
        const Vector3 a = it->second.first, b = it->second.second;
        Vector3 c[8];
        for (int i = 0; i < 8; ++i) {
            Vector3 p{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
            c[i] = {model[0] * p.x + model[4] * p.y + model[8] * p.z + model[12],
                    model[1] * p.x + model[5] * p.y + model[9] * p.z + model[13],
                    model[2] * p.x + model[6] * p.y + model[10] * p.z + model[14]};
        }
        MarkDirty(c, 8, pass);
    }

    // A skinned vertex is a weighted mean of its joints' carries of it, so it lies in the box
    // around every joint's carry of the rest box of the vertices that joint moves.
    void MarkDirty(const SkinnedDraw& d, const SkinnedMesh* mesh, const CameraPass& pass) {
        auto it = jointBounds.find(mesh);
        if (it == jointBounds.end()) {
            std::vector<std::pair<Vector3, Vector3>> boxes(
                kMaxJoints, {Vector3{1e30f, 1e30f, 1e30f}, Vector3{-1e30f, -1e30f, -1e30f}});
            for (size_t v = 0; v < mesh->mesh.positions.size(); ++v)
                for (int k = 0; k < 4; ++k) {
                    if (mesh->weights[v][size_t(k)] <= 0 || mesh->joints[v][size_t(k)] >= kMaxJoints) continue;
                    auto& [lo, hi] = boxes[mesh->joints[v][size_t(k)]];
                    const Vector3& p = mesh->mesh.positions[v];
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                }
            it = jointBounds.emplace(mesh, std::move(boxes)).first;
        }
        size_t joints = std::min(d.joints.size() / 16, kMaxJoints);
        std::vector<Vector3> c;
        c.reserve(joints * 8);
        for (size_t j = 0; j < joints; ++j) {
            const auto& [a, b] = it->second[j];
            if (a.x > b.x) continue;  // moves no vertex
            const float* m = d.joints.data() + j * 16;
            for (int i = 0; i < 8; ++i) {
                Vector3 p{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
                c.push_back({m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                             m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]});
            }
        }
        if (!c.empty()) MarkDirty(c.data(), int(c.size()), pass);
    }

    // The kept map copied back over the tiles last frame's moving casters wrote, merged into
    // rectangles (runs of a row, grown down while the rows below repeat them); or all of it.
    void RestoreSettled(bool whole) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, settledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        const int n = (shadowSize + kDirtyTile - 1) / kDirtyTile;
        if (whole || !mapIsSettled || dirtyTilesAcross != n) {
            glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
            dirtyTilesAcross = n;
            dirtyTiles.assign(size_t(n) * size_t(n), 0);
            lastRestoreBlits = -1;
            mapIsSettled = true;
            return;
        }
        int blits = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (!dirtyTiles[size_t(y * n + x)]) continue;
                int x1 = x;
                while (x1 + 1 < n && dirtyTiles[size_t(y * n + x1 + 1)]) ++x1;
                int y1 = y;
                auto sameRun = [&](int row) {
                    for (int k = x; k <= x1; ++k)
                        if (!dirtyTiles[size_t(row * n + k)]) return false;
                    return (x == 0 || !dirtyTiles[size_t(row * n + x - 1)]) &&
                           (x1 + 1 == n || !dirtyTiles[size_t(row * n + x1 + 1)]);
                };
                while (y1 + 1 < n && sameRun(y1 + 1)) ++y1;
                for (int r = y; r <= y1; ++r)
                    std::fill(dirtyTiles.begin() + r * n + x, dirtyTiles.begin() + r * n + x1 + 1, uint8_t(0));
                int px0 = x * kDirtyTile, py0 = y * kDirtyTile;
                int px1 = std::min(shadowSize, (x1 + 1) * kDirtyTile),
                    py1 = std::min(shadowSize, (y1 + 1) * kDirtyTile);
                glBlitFramebuffer(px0, py0, px1, py1, px0, py0, px1, py1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                ++blits;
                x = x1;
            }
        lastRestoreBlits = blits;
    }

    void DrawCasters(const std::vector<MeshBatch>& batches, bool settled) {
        for (const MeshBatch& b : batches) {
            const auto& list = settled ? b.settledCasters : b.casters;
            if (list.empty()) continue;
            GpuMesh& g = Upload(b.mesh);
            UploadInstances(g, list);
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(list.size()));
        }
    }

    // What the kept map was drawn from: the sun's view, its size and every settled caster.
    static uint64_t SettledKey(const FramePacket& f, const CameraPass& pass) {
        auto bytes = [](uint64_t h, const void* p, size_t n) {
            return Fnv(h, std::string_view(static_cast<const char*>(p), n));
        };
        uint64_t h = bytes(1469598103934665603ull, pass.lightViewProjection.m, sizeof pass.lightViewProjection.m);
        h = bytes(h, &f.shadowMapSize, sizeof f.shadowMapSize);
        for (const MeshBatch& b : pass.batches) {
            if (b.settledCasters.empty()) continue;
            h = bytes(h, &b.mesh, sizeof b.mesh);
            for (const MeshInstance& i : b.settledCasters) h = bytes(h, i.model, sizeof i.model);
        }
        return h;
    }

    // Everything the whole shadow map is drawn from: the sun's view, the map's size, every mesh
    // caster where it stands and every person's pose, word by word.
    static uint64_t CastersKey(const FramePacket& f, const CameraPass& pass) {
        uint64_t h = 1469598103934665603ull;
        auto words = [&h](const void* p, size_t bytes) {
            const auto* b = static_cast<const unsigned char*>(p);
            for (size_t i = 0; i + 4 <= bytes; i += 4) {
                uint32_t w;
                std::memcpy(&w, b + i, 4);
                h = (h ^ w) * 1099511628211ull;
            }
            h = (h ^ 0xff) * 1099511628211ull;
        };
        words(pass.lightViewProjection.m, sizeof pass.lightViewProjection.m);
        words(&f.shadowMapSize, sizeof f.shadowMapSize);
        for (const MeshBatch& b : pass.batches)
            for (const auto* list : {&b.settledCasters, &b.casters}) {
                if (list->empty()) continue;
                words(&b.mesh, sizeof b.mesh);
                for (const MeshInstance& i : *list) words(i.model, sizeof i.model);
            }
        for (const SkinnedDraw& d : pass.skinned) {
            if (!d.casts) continue;
            const SkinnedMesh* caster = d.shadowMesh ? d.shadowMesh : d.mesh;
            words(&caster, sizeof caster);
            words(d.joints.data(), d.joints.size() * sizeof(float));
        }
        return h ? h : 1;
    }

    // The kept map: a second depth texture of the shadow map's size.
    void EnsureSettledMap() {
        if (settledTex && settledSize == shadowSize) return;
        if (!settledTex) {
            glGenTextures(1, &settledTex);
            glGenFramebuffers(1, &settledFbo);
        }
        settledSize = shadowSize;
        settledKey = 0;
        DepthTarget(settledTex, settledFbo, shadowSize, false);
    }

    void ShadowPass(const FramePacket& f, const CameraPass& pass) {
        EnsureShadowMap(f.shadowMapSize);
        if (f.quality.settledShadowCache) {
            // Nothing that casts has moved and the sun's view is the same: the map is right.
            uint64_t key = CastersKey(f, pass);
            if (key == mapKey) {
                lastRestoreBlits = 0;
                return;
            }
            mapKey = key;
        } else {
            mapKey = 0;
        }
        glViewport(0, 0, shadowSize, shadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Both sides, so thin and open shapes (planes, quads) still cast.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadow.program);
        glUniformMatrix4fv(shadow["uLightViewProj"], 1, GL_FALSE, pass.lightViewProjection.m);
        if (f.quality.settledShadowCache) {
            // The settled world is drawn only when it or the sun's view has changed; each frame
            // starts from a copy of it.
            EnsureSettledMap();
            uint64_t key = SettledKey(f, pass);
            glBindFramebuffer(GL_FRAMEBUFFER, settledFbo);
            bool redrawn = key != settledKey;
            if (redrawn) {
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawCasters(pass.batches, true);
                settledKey = key;
                ++settledRedraws;
            }
            RestoreSettled(redrawn);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(pass.batches, true);
            mapIsSettled = false;
        }
        const bool track = mapIsSettled;
        DrawCasters(pass.batches, false);
        if (track)
            for (const MeshBatch& b : pass.batches)
                for (const MeshInstance& i : b.casters) MarkDirty(b.mesh, i.model, pass);
        glUseProgram(skinnedShadow.program);
        glUniformMatrix4fv(skinnedShadow["uLightViewProj"], 1, GL_FALSE, pass.lightViewProjection.m);
        for (const SkinnedDraw& d : pass.skinned) {
            if (!d.casts) continue;
            const SkinnedMesh* caster = d.shadowMesh ? d.shadowMesh : d.mesh;
            DrawSkinned(skinnedShadow, d, caster);
            if (track) MarkDirty(d, caster, pass);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, f.width, f.height);
    }

    // Drawn after the meshes at the far plane, so only uncovered pixels pay for it; and where
    // the frame cut it, only over the pieces of the screen the world leaves open.
    void Sky(const FramePacket& f, const CameraPass& pass) {
        static const std::vector<float> kWholeScreen = {-1, -1, 3, -1, -1, 3};
        const std::vector<float>& corners = pass.skyCut ? pass.skyTriangles : kWholeScreen;
        if (corners.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, skyCorners);
        size_t bytes = corners.size() * sizeof(float);
        if (bytes > skyCapacity) {
            skyCapacity = bytes * 3 / 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skyCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), corners.data());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(sky.program);
        SetInverseViewProjection(pass);
        glUniform3fv(sky["uCamPos"], 1, &pass.position.x);
        SkyColours(sky, f);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size() / 2));
        glDepthMask(GL_TRUE);
    }

    void SkyColours(Uniforms& u, const FramePacket& f) {
        glUniform3fv(u["uTop"], 1, f.skyTop);
        glUniform3fv(u["uHorizon"], 1, f.skyHorizon);
        Vector3 d = f.sun.direction.normalized();
        glUniform3fv(u["uSunDir"], 1, &d.x);
        glUniform3fv(u["uSunColor"], 1, f.sun.color);
        glUniform1i(u["uHasSun"], f.sun.present ? 1 : 0);
    }

    // The sky rebuilds view rays from the inverse view-projection (Gauss-Jordan, in doubles).
    void SetInverseViewProjection(const CameraPass& pass) {
        double a[4][8];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                a[r][c] = pass.viewProjection.m[c * 4 + r];
                a[r][c + 4] = r == c ? 1 : 0;
            }
        for (int c = 0; c < 4; ++c) {
            int piv = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
            double d = a[c][c];
            if (std::fabs(d) < 1e-12) return;
            for (int k = 0; k < 8; ++k) a[c][k] /= d;
            for (int r = 0; r < 4; ++r)
                if (r != c) {
                    double m = a[r][c];
                    for (int k = 0; k < 8; ++k) a[r][k] -= m * a[c][k];
                }
        }
        float inv[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) inv[c * 4 + r] = float(a[r][c + 4]);
        glUniformMatrix4fv(sky["uInvViewProj"], 1, GL_FALSE, inv);
    }

    void DrawInstances(const Mesh* m, const std::vector<MeshInstance>& inst) {
        if (inst.empty()) return;
        GpuMesh& g = Upload(m);
        UploadInstances(g, inst);
        glBindVertexArray(g.vao);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(inst.size()));
    }

    // The lit program in use with the frame's light, depth-tested and back faces culled: where
    // the opaque and the see-through draws both start. `blended` keeps the instances' alpha.
    Uniforms& BeginLit(const FramePacket& f, const CameraPass& pass, bool blended) {
        DepthTestedCulled();
        Uniforms& lit = LitProgram(f.quality, false, blended);
        glUseProgram(lit.program);
        SetLighting(lit, f, pass);
        glUniform1i(lit["uBlended"], blended ? 1 : 0);
        return lit;
    }

    void Meshes(const FramePacket& f, const CameraPass& pass) {
        BeginLit(f, pass, false);
        for (const MeshBatch& b : pass.batches) DrawInstances(b.mesh, b.visible);
        SkinnedCharacters(f, pass, false);
        glDisable(GL_CULL_FACE);
    }

    // See-through things over the opaque picture and the sky, nearest surface only: their depth
    // first, with no colour, so that the far side of a faded body, her inner sleeves and the
    // inside of her head fail the test; then their colour where that depth is. The same
    // programs draw both times, so both land on the same depths.
    void Faded(const FramePacket& f, const CameraPass& pass) {
        bool any = false;
        for (const MeshBatch& b : pass.batches) any |= !b.faded.empty();
        for (const SkinnedDraw& d : pass.skinned) any |= d.visible && d.color[3] < 1;
        if (!any) return;
        Uniforms& lit = BeginLit(f, pass, true);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const MeshBatch& b : pass.batches) DrawInstances(b.mesh, b.faded);
        SkinnedCharacters(f, pass, true);
        // The picture's alpha stays opaque.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUseProgram(lit.program);
        for (const MeshBatch& b : pass.batches) DrawInstances(b.mesh, b.faded);
        SkinnedCharacters(f, pass, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    void Sprite(Vector3 c, int mode, float ox, float oy, float hx, float hy, const float* uv, const float* color) {
        SpriteGpu s;
        s.center[0] = c.x;
        s.center[1] = c.y;
        s.center[2] = c.z;
        s.center[3] = float(mode);
        s.rect[0] = ox;
        s.rect[1] = oy;
        s.rect[2] = hx;
        s.rect[3] = hy;
        static const float kNoUv[4] = {0, 0, 1, 1};
        std::memcpy(s.uv, uv ? uv : kNoUv, sizeof s.uv);
        std::memcpy(s.color, color, sizeof s.color);
        sprites.push_back(s);
    }

    void DrawSprites(const CameraPass& pass, bool depthTest) {
        if (sprites.empty()) return;
        glUseProgram(sprite.program);
        glUniformMatrix4fv(sprite["uViewProj"], 1, GL_FALSE, pass.viewProjection.m);
        // The camera's right and up are the first two rows of the view matrix.
        const float* v = pass.view.m;
        float right[3] = {v[0], v[4], v[8]}, up[3] = {v[1], v[5], v[9]};
        glUniform3fv(sprite["uRight"], 1, right);
        glUniform3fv(sprite["uUp"], 1, up);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        glUniform1i(sprite["uFont"], 1);
        if (depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
        size_t bytes = sprites.size() * sizeof(SpriteGpu);
        if (bytes > spriteCapacity) {
            spriteCapacity = bytes * 3 / 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sprites.data());
        glBindVertexArray(spriteVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(sprites.size()));
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        sprites.clear();
    }

    void Particles(const CameraPass& pass) {
        for (const SpriteInstance& p : pass.particles)
            Sprite(p.center, 0, 0, 0, p.size * 0.5f, p.size * 0.5f, nullptr, p.color);
        DrawSprites(pass, true);
    }

    void Labels(const CameraPass& pass) {
        if (pass.labels.empty() || !fontOk) return;
        for (const LabelDraw& l : pass.labels) {
            float width = 0;
            font.Layout(l.text, glyphs, width);
            // Text a little over half the plate's height, centred on the anchor.
            float textH = l.height * 0.58f;
            float s = textH / font.ascent();
            float half = l.height * 0.5f;
            float plateHalfW = std::max(half, width * s * 0.5f + half * 0.55f);
            Sprite(l.anchor, 2, 0, 0, plateHalfW, half, nullptr, l.background);
            float x0 = -width * s * 0.5f, y0 = -textH * 0.5f;
            for (const auto& q : glyphs) {
                float uv[4] = {q.s0, q.t0, q.s1, q.t1};
                float cx = x0 + (q.x0 + q.x1) * 0.5f * s, cy = y0 + (q.y0 + q.y1) * 0.5f * s;
                Sprite(l.anchor, 1, cx, cy, (q.x1 - q.x0) * 0.5f * s, (q.y1 - q.y0) * 0.5f * s, uv, l.color);
            }
        }
        // Prompts stay readable over whatever stands in front of them.
        DrawSprites(pass, false);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    if (!impl_) return;
    for (auto& [m, g] : impl_->meshes) {
        glDeleteVertexArrays(1, &g.vao);
        GLuint bufs[3] = {g.vbo, g.ibo, g.instances};
        glDeleteBuffers(3, bufs);
    }
    for (auto& [m, g] : impl_->skins) {
        glDeleteVertexArrays(1, &g.vao);
        GLuint bufs[2] = {g.vbo, g.ibo};
        glDeleteBuffers(2, bufs);
    }
    for (Uniforms* u :
         {&impl_->shadow, &impl_->sky, &impl_->sprite, &impl_->skinnedShadow, &impl_->flat, &impl_->flatSkinned})
        if (u->program) glDeleteProgram(u->program);
    for (int i = 0; i < Impl::kLitVariants; ++i)
        for (Uniforms* u : {&impl_->meshLit[i], &impl_->skinnedLit[i]})
            if (u->program) glDeleteProgram(u->program);
    if (impl_->msaaFbo) {
        GLuint fbos[2] = {impl_->msaaFbo, impl_->resolveFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[3] = {impl_->msaaColor, impl_->msaaDepth, impl_->resolveColor};
        glDeleteRenderbuffers(3, rbs);
    }
    if (impl_->shadowTex) glDeleteTextures(1, &impl_->shadowTex);
    if (impl_->shadowFbo) glDeleteFramebuffers(1, &impl_->shadowFbo);
    if (impl_->settledTex) glDeleteTextures(1, &impl_->settledTex);
    if (impl_->settledFbo) glDeleteFramebuffers(1, &impl_->settledFbo);
    if (impl_->fontTex) glDeleteTextures(1, &impl_->fontTex);
    GLuint vaos[2] = {impl_->skyVao, impl_->spriteVao};
    glDeleteVertexArrays(2, vaos);
    GLuint bufs[3] = {impl_->spriteQuad, impl_->spriteInstances, impl_->skyCorners};
    glDeleteBuffers(3, bufs);
}

bool GlRenderer::Init(std::string* error) {
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, this context offers " + std::to_string(epoxy_gl_version());
        return false;
    }
    Impl& d = *impl_;
    ProgramCache& cache = d.programs;
    cache.Open();
    d.software = IsSoftwareRasterizer(gpuName());
    // The full look is made now (a driver that refuses it cannot draw the game); the quality
    // chosen for this machine makes its own on first use.
    std::string meshVs = WithDefines(kMeshVs, kLitVertexTail), skinnedVs = WithDefines(kSkinnedVs, kLitVertexTail);
    if (!(d.meshLit[0].program = cache.Link(meshVs.c_str(), kMeshFs, error))) return false;
    if (!(d.shadow.program = cache.Link(kShadowVs, kShadowFs, error))) return false;
    if (!(d.sky.program = cache.Link(kSkyVs, WithDefines(kSkyFs, kSkyColor).c_str(), error))) return false;
    if (!(d.sprite.program = cache.Link(kSpriteVs, kSpriteFs, error))) return false;
    if (!(d.skinnedLit[0].program = cache.Link(skinnedVs.c_str(), kMeshFs, error))) return false;
    if (!(d.skinnedShadow.program = cache.Link(kSkinnedShadowVs, kShadowFs, error))) return false;
    if (!(d.flat.program = cache.Link(meshVs.c_str(), kFlatFs, error))) return false;
    if (!(d.flatSkinned.program = cache.Link(skinnedVs.c_str(), kFlatFs, error))) return false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    d.maxSamples = std::max(0, int(maxSamples));
    if (!cache.dir.empty())
        Log::Info("renderer: programs " + std::to_string(cache.hits) + " from the cache, " +
                  std::to_string(cache.misses) + " compiled");
    glGenVertexArrays(1, &d.skyVao);
    glBindVertexArray(d.skyVao);
    glGenBuffers(1, &d.skyCorners);
    glBindBuffer(GL_ARRAY_BUFFER, d.skyCorners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &d.spriteVao);
    glBindVertexArray(d.spriteVao);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &d.spriteQuad);
    glBindBuffer(GL_ARRAY_BUFFER, d.spriteQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &d.spriteInstances);
    glBindBuffer(GL_ARRAY_BUFFER, d.spriteInstances);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GLuint(1 + i));
        glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, sizeof(SpriteGpu),
                              reinterpret_cast<void*>(size_t(i) * 16));
        glVertexAttribDivisor(GLuint(1 + i), 1);
    }
    glBindVertexArray(0);

    // Labels are a nicety: without the font the game still draws.
    std::string fontError;
    d.fontOk = d.font.Load(KOKORO_FONT_FILE, 64.f, &fontError);
    if (!d.fontOk) Log::Warn("renderer: prompt labels off: " + fontError);
    glGenTextures(1, &d.fontTex);
    glBindTexture(GL_TEXTURE_2D, d.fontTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (d.fontOk)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, d.font.bitmapWidth(), d.font.bitmapHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     d.font.bitmap().data());
    else {
        unsigned char zero = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    d.EnsureShadowMap(2048);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlRenderer::Draw(const FramePacket& f) {
    Impl& d = *impl_;
    d.times = {};
    if (f.timePasses) {
        glFinish();
        d.timedUpTo = std::chrono::steady_clock::now();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    if (f.passes.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    int wanted = std::min(f.quality.samples, d.maxSamples);
    if (wanted != d.samples && !d.multisampleFailed) {
        d.samples = wanted;
        d.msaaW = d.msaaH = 0;  // made again at the new count
    }
    d.target = d.samples > 0 && !f.flat && f.width > 0 && f.height > 0 ? d.MultisampledTarget(f.width, f.height) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, d.target);
#ifndef __EMSCRIPTEN__  // WebGL multisamples a multisampled target without being asked
    if (d.target) glEnable(GL_MULTISAMPLE);
#endif
    for (const CameraPass& pass : f.passes) {
        if (f.flat) {
            if (pass.clearFlags == CameraClearFlags::Nothing) continue;
            glClearColor(pass.background[0], pass.background[1], pass.background[2], 1);
            glClear(pass.clearFlags == CameraClearFlags::Depth ? GL_DEPTH_BUFFER_BIT
                                                               : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            d.FlatMeshes(pass);
            continue;
        }
        if (f.sun.present && f.sun.shadows) d.ShadowPass(f, pass);
        d.Mark(f, d.times.shadow);
        switch (pass.clearFlags) {
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::SolidColor:
                glClearColor(pass.background[0], pass.background[1], pass.background[2], pass.background[3]);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        d.Meshes(f, pass);
        d.Mark(f, d.times.lit);
        if (pass.clearFlags == CameraClearFlags::Skybox) d.Sky(f, pass);
        d.Mark(f, d.times.sky);
        d.Faded(f, pass);
        d.Particles(pass);
        d.Labels(pass);
        d.Mark(f, d.times.effects);
    }
    glBindVertexArray(0);
    if (d.target) {
        // The samples resolved (into a buffer of the same format, as GL asks), then copied into
        // the window, where the interface draws over them.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
        glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    d.Mark(f, d.times.effects);
}

bool GlRenderer::software() const { return impl_->software; }

PassTimes GlRenderer::passTimes() const { return impl_->times; }

void GlRenderer::WaitForDrawing() { glFinish(); }

bool GlRenderer::ReadShadowMap(std::vector<float>& depth, int& size) const {
    const Impl& d = *impl_;
    if (!d.shadowTex) return false;
    size = d.shadowSize;
    depth.assign(size_t(size) * size_t(size), 0.f);
#ifdef __EMSCRIPTEN__
    return false;  // WebGL cannot read a depth texture back
#else
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return glGetError() == GL_NO_ERROR;
#endif
}

int GlRenderer::lastShadowRestoreCopies() const { return impl_->lastRestoreBlits; }

void GlRenderer::ForgetSettledShadowMap() { impl_->settledKey = impl_->mapKey = 0; }

void GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgba) {
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

std::string GlRenderer::gpuName() const {
#ifdef __EMSCRIPTEN__
    // WebGL names itself ("WebKit WebGL"), not the driver that draws: the quality for a CPU
    // rasterizer must see the real one.
    static const std::string unmasked = web::UnmaskedRenderer();
    if (!unmasked.empty()) {
        const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return unmasked + " (" + (v ? v : "WebGL") + ")";
    }
#endif
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + " (OpenGL " + (v ? v : "?") + ")";
}

}  // namespace kokoro::gl
