// The frame's drawing: what each camera sees (layers, LOD groups, the view's bounds), handed to
// the renderer backend, then the overlays and the present.
#include "platform/render/RenderSystem.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Primitives.h"
#include "platform/input/Bindings.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/LowDetailMeshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SkyCover.h"
#include "platform/sdl/Window.h"

namespace kokoro {

RenderSystem& RenderSystem::Instance() {
    static RenderSystem s;
    return s;
}

RenderSystem::~RenderSystem() = default;

namespace {

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sphere(glm::vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Round primitives shorter than this on screen are drawn with fewer vertices.
constexpr float kCoarseBelowPixels = 90;
// Lit per vertex, surfaces larger than this (the ground, long walls) are drawn finer.
constexpr float kFineAboveMetres = 15;

bool Alive(const Component& c) {
    return c.enabled && c.gameObject().activeInHierarchy() && !c.gameObject().destroyed();
}

void Copy4(const Color& c, float* out, bool linear = true) {
    if (linear) rmath::LinearRgb(c, out);
    else {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    }
    out[3] = c.a;
}

MeshBatch& BatchFor(std::vector<MeshBatch>& batches, const Mesh* m) {
    for (auto& b : batches)
        if (b.mesh == m) return b;
    batches.push_back(MeshBatch{m, {}, {}, {}, {}});
    return batches.back();
}

// The sun's view: a square around the part of the camera's view that shadows reach, its
// centre snapped to whole texels so that shadows do not shimmer as the camera moves.
// Stepped (for a shadow map whose settled part is kept): a square around everything within
// `distance` of the camera, whichever way it looks, that moves only when the camera has gone a
// quarter of that distance, so turning and small steps leave the sun's view as it was.
glm::mat4 FitShadow(Vector3 lightDir, glm::vec3 camPos, glm::vec3 camFwd, float fov, float aspect, float distance,
                    int mapSize, bool stepped, glm::vec3& centreOut, float& radiusOut) {
    float t = std::tan(glm::radians(fov) * 0.5f);
    float k = t * t * (1 + aspect * aspect);
    float c = std::min(distance * (1 + k) * 0.5f, distance);
    float radius = std::sqrt((distance - c) * (distance - c) + distance * distance * k);
    radius = std::max(radius, c);
    glm::vec3 centre = camPos + camFwd * c;
    float step = distance * 0.25f;
    if (stepped) {
        // Rounded to the nearest step on each axis: the camera stays within half a step's
        // diagonal of the centre.
        radius = distance + step * 0.7072f;
        centre = camPos;
    }
    glm::vec3 dir = glm::normalize(rmath::ToGlm(lightDir));
    glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 rot = glm::lookAtLH(glm::vec3(0), dir, up);
    glm::vec3 lc = glm::vec3(rot * glm::vec4(centre, 1));
    if (stepped) {
        lc = glm::round(lc / step) * step;
        centre = glm::vec3(glm::inverse(rot) * glm::vec4(lc, 1));
    }
    float texel = 2 * radius / float(mapSize);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float depthReach = 120;  // casters well behind the view still throw shadows into it
    glm::mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                     lc.z - radius - depthReach, lc.z + radius + depthReach);
    centreOut = centre;
    radiusOut = radius;
    return proj * rot;
}

void FillInstance(MeshInstance& inst, const glm::mat4& m, const MeshRenderer& r) {
    std::memcpy(inst.model, glm::value_ptr(m), sizeof inst.model);
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    std::memcpy(inst.normal, glm::value_ptr(n), sizeof inst.normal);
    Copy4(r.color, inst.color);
    inst.receiveShadows = r.receiveShadows ? 1.f : 0.f;
}

// What one camera's pass needs while the scene's drawables are sorted into it.
struct PassBuilder {
    PassBuilder(const FramePacket& f, Camera& c, CameraPass& p, int h) : frame(f), cam(c), pass(p), screenHeight(h) {}
    const FramePacket& frame;
    Camera& cam;
    CameraPass& pass;
    int screenHeight;
    glm::vec3 shadowCentre{0};
    float shadowRadius = 0;
    glm::vec3 lightDir{0};
    Frustum frustum{glm::mat4(1)};
    glm::vec3 camPos{0}, camFwd{0};
    float halfTan = 1, nearClip = 0.1f;
    std::unordered_map<const LODGroup*, int> levels;
    std::unique_ptr<SkyCover> sky;  // the faces that hide the sky, when only its rest is drawn

    bool LodAllows(const Renderer& r) {
        const LODGroup* g = r.lodGroup();
        if (!g || !Alive(*g)) return true;
        auto it = levels.find(g);
        if (it == levels.end()) it = levels.emplace(g, g->SelectLevel(cam)).first;
        return g->Draws(r, it->second);
    }
    bool Draws(const Renderer& r) const { return Alive(r) && cam.DrawsLayer(r.gameObject().layer); }
};

void FillEnvironment(const RenderSettings& set, FramePacket& out) {
    float amb = std::max(0.f, set.ambientIntensity);
    rmath::LinearRgb(set.ambientSky, out.ambientSky);
    rmath::LinearRgb(set.ambientGround, out.ambientGround);
    for (int i = 0; i < 3; ++i) {
        out.ambientSky[i] *= amb;
        out.ambientGround[i] *= amb;
    }
    rmath::LinearRgb(set.skyTop, out.skyTop);
    rmath::LinearRgb(set.skyHorizon, out.skyHorizon);
    out.fogDensity = set.fog ? std::max(0.f, set.fogDensity) : 0.f;
    out.shadowDistance = std::max(1.f, set.shadowDistance);
    out.shadowMapSize = QualitySettings::shadowResolution();
}

SunLight SunOf(const Light* sun) {
    SunLight out;
    if (!sun) return out;
    out.present = true;
    out.direction = sun->transform().forward();
    rmath::LinearRgb(sun->color, out.color);
    for (float& c : out.color) c *= std::max(0.f, sun->intensity);
    out.shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f);
    out.shadows = sun->shadows && out.shadowStrength > 0;
    return out;
}

// Live cameras in drawing order: lower depth first.
std::vector<Camera*> CamerasInOrder(const RenderScene& rs) {
    std::vector<Camera*> cams;
    for (Camera* c : rs.cameras)
        if (Alive(*c)) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

// The camera's matrices, clear and shadow fit; what the sorting below measures against.
void BeginPass(PassBuilder& b) {
    Camera& cam = b.cam;
    CameraPass& pass = b.pass;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    glm::mat4 vp = rmath::ToGlm(pass.projection) * rmath::ToGlm(pass.view);
    pass.viewProjection = rmath::FromGlm(vp);
    pass.position = cam.transform().position();
    pass.forward = cam.transform().forward();
    pass.nearClip = cam.nearClipPlane;
    pass.farClip = cam.farClipPlane;
    pass.fieldOfView = cam.fieldOfView;
    pass.clearFlags = cam.clearFlags;
    Copy4(cam.backgroundColor, pass.background, false);  // a clear writes pixels as they are

    const FramePacket& f = b.frame;
    if (f.sun.shadows)
        pass.lightViewProjection = rmath::FromGlm(FitShadow(
            f.sun.direction, rmath::ToGlm(pass.position), rmath::ToGlm(pass.forward), cam.fieldOfView, cam.aspect(),
            f.shadowDistance, f.shadowMapSize, f.quality.settledShadowCache, b.shadowCentre, b.shadowRadius));
    b.lightDir = glm::normalize(rmath::ToGlm(f.sun.direction));
    b.frustum = Frustum(vp);
    b.camPos = rmath::ToGlm(pass.position);
    b.camFwd = rmath::ToGlm(pass.forward);
    b.halfTan = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.f)) * 0.5f);
    b.nearClip = std::max(cam.nearClipPlane, 1e-3f);
    if (f.quality.skyWhereItShows && pass.clearFlags == CameraClearFlags::Skybox)
        b.sky = std::make_unique<SkyCover>(vp, f.width, f.height);
}

// The faces of an opaque box or plane in view that the camera sees the front of: each hides
// the sky behind it.
void AddSkyFaces(PassBuilder& b, const Mesh* mesh, const glm::mat4& m) {
    static const Mesh* box = Primitives::Get("box");
    static const Mesh* plane = Primitives::Get("plane");
    if (mesh != box && mesh != plane) return;
    // A mirrored one is wound the other way round, and its front culled.
    if (glm::determinant(glm::mat3(m)) <= 0) return;
    auto face = [&](glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
        glm::vec3 c[4];
        glm::vec3 local[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
        for (int i = 0; i < 4; ++i) c[i] = glm::vec3(m * glm::vec4(local[i], 1));
        glm::vec3 n = glm::cross(c[1] - c[0], c[3] - c[0]);
        if (glm::dot(n, glm::vec3(m * glm::vec4(centre + normal, 1)) - c[0]) < 0) n = -n;
        if (glm::dot(n, b.camPos - c[0]) > 0) b.sky->AddFace(c, 4);
    };
    if (mesh == plane) return face({0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5});
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-0.5f, 0.5f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            face(n, n, u, v);
        }
}

// Whether a caster of this bounding sphere can throw a shadow the shadow map covers.
bool ReachesShadowMap(const PassBuilder& b, glm::vec3 centre, float radius) {
    if (!b.frame.sun.shadows) return false;
    glm::vec3 d = centre - b.shadowCentre;
    glm::vec3 across = d - b.lightDir * glm::dot(d, b.lightDir);
    return glm::length(across) < b.shadowRadius + radius;
}

// How tall a bounding sphere stands on the screen, in pixels.
float PixelsTall(const PassBuilder& b, glm::vec3 centre, float radius) {
    float dist = std::max(glm::dot(centre - b.camPos, b.camFwd), b.nearClip);
    return 2 * radius / (dist * 2 * b.halfTan) * float(b.screenHeight);
}

// One mesh renderer: into the view (full or coarse by its size on screen, faded ones apart) and
// into the shadow map when it can throw a shadow into the mapped area.
void AddMesh(PassBuilder& b, const MeshRenderer& r) {
    const Mesh* mesh = r.GetMesh();
    if (!mesh) return;
    CameraPass& pass = b.pass;
    if (!b.LodAllows(r)) {
        pass.culledByLod++;
        return;
    }
    glm::mat4 m = rmath::ModelMatrix(r.transform());
    glm::vec3 lmin = rmath::ToGlm(mesh->boundsMin()), lmax = rmath::ToGlm(mesh->boundsMax());
    glm::vec3 centre = glm::vec3(m * glm::vec4((lmin + lmax) * 0.5f, 1));
    float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    float radius = glm::length(lmax - lmin) * 0.5f * scale;
    bool inView = b.frustum.Sphere(centre, radius);
    bool casts = r.castShadows && ReachesShadowMap(b, centre, radius);
    if (!inView) pass.culledByFrustum++;
    if (!inView && !casts) return;
    MeshInstance inst;
    FillInstance(inst, m, r);
    if (inView) {
        // Small on screen: the coarse twin looks the same and costs a fraction.
        const Mesh* shown = PixelsTall(b, centre, radius) < kCoarseBelowPixels ? LowDetail(mesh) : mesh;
        if (b.frame.quality.vertexLighting && radius > kFineAboveMetres) shown = FineDetail(mesh);
        float fade = std::clamp(r.fadeAlpha, 0.f, 1.f);
        MeshBatch& batch = BatchFor(pass.batches, shown);
        if (radius > kFineAboveMetres) batch.bigSurfaces = true;
        if (fade < 1) {
            inst.color[3] *= fade;
            batch.faded.push_back(inst);
        } else {
            batch.visible.push_back(inst);
            if (b.sky) AddSkyFaces(b, mesh, m);
        }
        pass.drawn++;
    }
    // Shadows are soft and small: the coarse twin always does. A faded body still throws one.
    if (casts) {
        inst.color[3] = r.color.a;
        MeshBatch& batch = BatchFor(pass.batches, LowDetail(mesh));
        (r.StayedAt(inst.model) ? batch.settledCasters : batch.casters).push_back(inst);
    }
}

// How far below a person her shadow is still looked for: the floor under her feet, or the yard
// seen from a first-floor window.
constexpr float kShadowDrop = 4;

// Whether a shadow thrown by this sphere can land in the camera's view: the sphere swept along
// the sunlight down to kShadowDrop below its bottom, tested as a chain of spheres. A low sun
// throws shadows too long to bound, and always counts.
bool ShadowReachesView(const PassBuilder& b, glm::vec3 centre, float radius) {
    glm::vec3 dir = b.lightDir;
    if (dir.y > -0.2f || radius <= 0) return true;
    float length = (2 * radius + kShadowDrop) / -dir.y;
    // Spheres a radius apart and 1.15 radii wide cover the swept one.
    int steps = int(std::ceil(length / radius));
    for (int i = 0; i <= steps; ++i)
        if (b.frustum.Sphere(centre + dir * (length * float(i) / float(steps)), radius * 1.15f)) return true;
    return false;
}

// One character's mesh: culled by the box its bones and skin cover, its joints worked out once
// for the view and the shadow map together.
void AddSkinned(PassBuilder& b, const SkinnedMeshRenderer& r) {
    if (!r.BlinkAllows()) return;
    const SkinnedMesh* mesh = r.GetMesh();
    if (!mesh) return;
    CameraPass& pass = b.pass;
    if (!b.LodAllows(r)) {
        pass.culledByLod++;
        return;
    }
    Vector3 wmin, wmax;
    r.GetWorldBounds(wmin, wmax);
    glm::vec3 centre = (rmath::ToGlm(wmin) + rmath::ToGlm(wmax)) * 0.5f;
    float radius = glm::length(rmath::ToGlm(wmax) - rmath::ToGlm(wmin)) * 0.5f;
    bool inView = b.frustum.Sphere(centre, radius);
    bool casts = r.castShadows && ReachesShadowMap(b, centre, radius);
    if (casts && !inView && b.frame.quality.unseenShadowsSkipped) casts = ShadowReachesView(b, centre, radius);
    if (!inView) pass.culledByFrustum++;
    if (!inView && !casts) return;
    SkinnedDraw d;
    if (!r.JointMatrices(d.joints)) return;
    d.mesh = mesh;
    if (inView && b.frame.quality.coarsePeopleBelowPixels > 0 &&
        PixelsTall(b, centre, radius) < b.frame.quality.coarsePeopleBelowPixels)
        d.mesh = DistantCopy(mesh);
    if (casts && b.frame.quality.coarseCharacterShadows) d.shadowMesh = ShadowCaster(mesh);

    Copy4(r.color, d.color);
    d.color[3] *= std::clamp(r.fadeAlpha, 0.f, 1.f);
    d.receiveShadows = r.receiveShadows ? 1.f : 0.f;
    d.visible = inView;
    d.casts = casts;
    if (inView) pass.drawn++;
    pass.skinned.push_back(std::move(d));
}

// Opaque surfaces nearest first: a pixel that a nearer surface already holds fails the depth
// test before it is lit. The ground and long walls, whose middles say little of how near they
// come, go after everything else: most of what stands on them or in front of them is then
// drawn before them, and the ground behind a wall is never lit.
void SortNearestFirst(CameraPass& pass) {
    std::stable_partition(pass.batches.begin(), pass.batches.end(), [](const MeshBatch& b) { return !b.bigSurfaces; });
    glm::vec3 eye = rmath::ToGlm(pass.position);
    auto distance = [&](const MeshInstance& i) {
        return glm::length(glm::vec3(i.model[12], i.model[13], i.model[14]) - eye);
    };
    for (MeshBatch& b : pass.batches)
        std::stable_sort(b.visible.begin(), b.visible.end(),
                         [&](const MeshInstance& x, const MeshInstance& y) { return distance(x) < distance(y); });
    std::stable_sort(pass.skinned.begin(), pass.skinned.end(), [&](const SkinnedDraw& x, const SkinnedDraw& y) {
        auto at = [&](const SkinnedDraw& d) {
            return glm::length(glm::vec3(d.joints[12], d.joints[13], d.joints[14]) - eye);
        };
        return at(x) < at(y);
    });
}

void AddParticles(PassBuilder& b, const ParticleSystem& p) {
    if (!b.LodAllows(p)) return;
    for (const auto& part : p.particles()) {
        SpriteInstance s;
        s.center = part.position;
        s.size = part.size;
        Copy4(p.ColorAt(part), s.color);
        b.pass.particles.push_back(s);
    }
}

bool SeenFromLens(Vector3 eye, Vector3 point, float spare) {
    RenderSystem::SightTest test = RenderSystem::sightTest();
    return !test || test(eye, point, spare);
}

void AddLabel(PassBuilder& b, const PromptLabel& l) {
    if (!b.LodAllows(l) || l.text.empty()) return;
    LabelDraw d;
    d.anchor = l.transform().position() + l.offset;
    if (!b.frustum.Sphere(rmath::ToGlm(d.anchor), l.size)) return;
    // A prompt the camera is about to pass through would fill the picture: it fades out on the
    // way in, gone by kLabelGone from the lens and whole again at kLabelWhole.
    float fade = std::clamp((glm::distance(rmath::ToGlm(d.anchor), b.camPos) - RenderSystem::kLabelGone) /
                                (RenderSystem::kLabelWhole - RenderSystem::kLabelGone),
                            0.f, 1.f);
    if (fade <= 0) return;
    // Drawn over everything once it is drawn, so it is drawn only where the lens sees its point:
    // not through a wall, nor from under the floor where a prompt waits while it is not needed.
    if (!SeenFromLens(b.pass.position, d.anchor, l.size * 0.5f)) return;
    // A prompt's "E" is the interact action: it shows the key the player bound to it.
    d.text = Bindings::ShownKey(l.text);
    d.height = l.size;
    Copy4(l.color, d.color);
    Copy4(l.background, d.background);
    d.color[3] *= fade;
    d.background[3] *= fade;
    b.pass.labels.push_back(std::move(d));
}

}  // namespace

void RenderSystem::BuildFrame(Scene& scene, int width, int height, FramePacket& out) {
    out.width = width;
    out.height = height;
    out.passes.clear();
    RenderScene& rs = scene.GetSystem<RenderScene>();
    static const RenderSettings kDefaults;
    FillEnvironment(rs.Settings() ? *rs.Settings() : kDefaults, out);
    out.sun = SunOf(rs.Sun());

    for (Camera* cam : CamerasInOrder(rs)) {
        PassBuilder b(out, *cam, out.passes.emplace_back(), height);
        BeginPass(b);
        for (MeshRenderer* r : rs.meshes)
            if (b.Draws(*r)) AddMesh(b, *r);
        for (SkinnedMeshRenderer* r : rs.skinned)
            if (b.Draws(*r)) AddSkinned(b, *r);
        for (ParticleSystem* p : rs.particles)
            if (b.Draws(*p)) AddParticles(b, *p);
        for (PromptLabel* l : rs.labels)
            if (b.Draws(*l)) AddLabel(b, *l);
        if (out.quality.frontToBack) SortNearestFirst(b.pass);
        if (b.sky) {
            b.pass.skyCut = true;
            b.sky->Triangles(b.pass.skyTriangles);
        }
    }
}

bool RenderBackend::IsSoftwareRasterizer(const std::string& gpuName) {
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader"})
        if (gpuName.find(cpu) != std::string::npos) return true;
    return false;
}

bool RenderSystem::EnsureBackend() {
    if (!Window::isOpen()) return false;
    if (backend_) return true;
    auto b = RenderBackend::MakeGl();
    std::string error;
    if (!b->Init(&error)) {
        static bool logged = false;
        if (!logged) Log::Error("renderer: " + error);
        logged = true;
        return false;
    }
    std::string gpu = b->gpuName();
    Log::Info("renderer: " + gpu);
    // On a software rasterizer a 2048² shadow map costs more than the whole view (and the
    // backend draws it without multisampling).
    quality_ = RenderQuality::For(gpu, QualitySettings::shadowResolutionSet_ ? QualitySettings::shadowResolution_ : 0);
    if (quality_.software) Log::Info("renderer: software rasterizer, quality chosen for it");
    QualitySettings::shadowResolution_ = quality_.shadowMapSize;
    backend_ = std::move(b);
    if (closeListener_ < 0) closeListener_ = Window::AddCloseListener([this] { Shutdown(); });
    return true;
}

RenderBackend* RenderSystem::backend() { return EnsureBackend() ? backend_.get() : nullptr; }

bool RenderSystem::Draw() {
    if (!EnsureBackend()) return false;
    Scene* scene = Engine::Instance().activeScene();
    frame_.quality = quality_;
    if (scene && !(worldHidden && worldHidden())) BuildFrame(*scene, Window::width(), Window::height(), frame_);
    else {
        frame_.passes.clear();
        frame_.width = Window::width();
        frame_.height = Window::height();
    }
    frame_.flat = drawFlat;
    frame_.timePasses = timePasses;
    backend_->Draw(frame_);
    if (!timePasses) {
        Window::DrawOverlays();
        return true;
    }
    passTimes_ = backend_->passTimes();
    auto start = std::chrono::steady_clock::now();
    Window::DrawOverlays();
    backend_->WaitForDrawing();
    passTimes_.interface = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

void RenderSystem::Render() {
    if (Draw()) Window::Swap();
}

void RenderSystem::Shutdown() {
    backend_.reset();
    if (closeListener_ >= 0) Window::RemoveCloseListener(closeListener_);
    closeListener_ = -1;
}

std::string RenderSystem::gpuName() { return EnsureBackend() ? backend_->gpuName() : std::string(); }

bool RenderSystem::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!backend_) return false;
    width = Window::width();
    height = Window::height();
    backend_->ReadPixels(width, height, rgba);
    return true;
}

namespace render {
bool SaveScreenshot(const std::string& path) {
    auto& rs = RenderSystem::Instance();
    if (!rs.Draw()) {
        Log::Error("screenshot: no window to read '" + path + "' from");
        return false;
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!rs.ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        Log::Error("screenshot: nothing drawn for '" + path + "'");
        return false;
    }
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}
}  // namespace render

}  // namespace kokoro
