// Renderers: which primitive they draw and how much of the world they cover.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Primitives.h"
#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderScene.h"

namespace kokoro {

// Gives renderers their visibility test, their world boxes and the mesh they draw. A renderer adds
// itself to its scene's RenderScene when attached. MeshRenderer turns its mesh name into a shared
// primitive on demand and keeps the pointer, and its world box is that primitive's local box
// carried through the transform. PromptLabel has no mesh, so its box comes from its size and
// offset alone.
bool Renderer::isVisible() const { return enabled && gameObject().activeInHierarchy() && !gameObject().destroyed(); }

void Renderer::GetWorldBounds(Vector3& min, Vector3& max) const { min = max = transform().position(); }

namespace {
// World box of a local box under a transform.
void TransformBox(const Transform& t, Vector3 lmin, Vector3 lmax, Vector3& min, Vector3& max) {
    glm::mat4 m = rmath::ModelMatrix(t);
    glm::vec3 c = (rmath::ToGlm(lmin) + rmath::ToGlm(lmax)) * 0.5f;
    glm::vec3 e = (rmath::ToGlm(lmax) - rmath::ToGlm(lmin)) * 0.5f;
    glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1));
    // Half extents take the absolute value of each matrix entry, so the box still encloses a
    // rotated one without transforming eight corners. Half extents (1, 0.5, 0.5) turned 90 degrees
    // about Y become (0.5, 0.5, 1).
    glm::vec3 we(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) we[i] += std::fabs(m[j][i]) * e[j];
    min = rmath::FromGlm(wc - we);
    max = rmath::FromGlm(wc + we);
}
}  // namespace

const Mesh* MeshRenderer::GetMesh() const {
    // The cache is keyed by the name as written, before lowercasing, so assigning another mesh at
    // run time is picked up on the next call. An unknown name leaves resolved_ null and is looked
    // up again each time.
    if (resolved_ && resolvedName_ == mesh) return resolved_;
    std::string lower = mesh;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    resolved_ = Primitives::Get(lower);
    resolvedName_ = mesh;
    if (!resolved_ && !warned_) {
        Log::Warn("MeshRenderer on '" + gameObject().Path() + "': unknown mesh '" + mesh + "', drawing nothing");
        warned_ = true;
    }
    return resolved_;
}

// Compares bit for bit, then overwrites the stored matrix, so it must be asked only once per built
// frame: a second call with the same matrix would answer true even for an object that had just
// moved. The first call answers false.
bool MeshRenderer::StayedAt(const float* model) const {
    bool stayed = placed_ && std::memcmp(lastModel_, model, sizeof lastModel_) == 0;
    std::memcpy(lastModel_, model, sizeof lastModel_);
    placed_ = true;
    return stayed;
}

void MeshRenderer::GetWorldBounds(Vector3& min, Vector3& max) const {
    const Mesh* m = GetMesh();
    if (!m) return Renderer::GetWorldBounds(min, max);
    TransformBox(transform(), m->boundsMin(), m->boundsMax(), min, max);
}

void MeshRenderer::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void PromptLabel::GetWorldBounds(Vector3& min, Vector3& max) const {
    Vector3 c = transform().position() + offset;
    // A cube, because the disc turns with the camera and may face any way. Size 0.3 reaches 0.15
    // to each side; the object's own scale and rotation play no part.
    Vector3 e = Vector3::one() * (size * 0.5f);
    min = c - e;
    max = c + e;
}

void PromptLabel::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void PromptLabel::Describe(Schema<PromptLabel>& s) {
    s.Field("text", &PromptLabel::text)
        .Field("color", &PromptLabel::color)
        .Field("background", &PromptLabel::background)
        .Field("size", &PromptLabel::size)
        .Field("offset", &PromptLabel::offset);
}

}  // namespace kokoro
