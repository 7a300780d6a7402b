// Skinned characters: finding the rig's bones for a model's joints, the joint matrices the
// backend skins with, and the box the skin covers.
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderScene.h"

namespace kokoro {

namespace {
// Skin reaches this far past the joints: a shin and its shoe hang 0.45 below the knee (a boy's
// longer shoe 0.48 from it), a forearm and its hand 0.33 below the elbow, in rig units.
constexpr float kSkinReach = 0.5f;
}  // namespace

// Skins a character mesh on the processor for measurements and supplies the joint matrices for
// drawing it. ResolveBones matches the model's joints to scene transforms by name, JointMatrices
// combines those bones' current poses with the model's inverse bind matrices, and the position
// functions blend vertices with the result. The culling box takes a cheaper path, using bone
// positions plus a fixed margin and touching no vertices. Bones are looked up once and kept, while
// matrices and positions are worked out anew on each call.
const SkinnedMesh* SkinnedMeshRenderer::GetMesh() const {
    auto m = model.get();
    if (!m) return nullptr;
    const SkinnedMesh* sm = m->FindMesh(mesh);
    if (!sm && !warned_) {
        Log::Warn("SkinnedMeshRenderer on '" + gameObject().Path() + "': model '" + model.name() + "' has no mesh '" +
                  mesh + "', drawing nothing");
        warned_ = true;
    }
    return sm;
}

// A missing model is tried again on the next call, since resolved_ is still false then. A missing
// bone is final: resolved_ stays true with an empty bones_, so later calls return false without
// searching or logging again.
bool SkinnedMeshRenderer::ResolveBones() const {
    if (resolved_) return !bones_.empty();
    auto m = model.get();
    if (!m) return false;
    resolved_ = true;
    // The search starts at root, else at the parent, else at this object itself when it has no
    // parent.
    const Transform* top = root.get() ? root.get() : transform().parent();
    if (!top) top = &transform();
    bones_.clear();
    for (const ModelJoint& j : m->joints) {
        Transform* bone = top->FindDescendant(j.name);
        if (!bone) {
            if (!warned_)
                Log::Warn("SkinnedMeshRenderer on '" + gameObject().Path() + "': no bone '" + j.name + "' under '" +
                          top->gameObject().Path() + "', drawing nothing");
            warned_ = true;
            bones_.clear();
            return false;
        }
        // Keeps the order of the model's joints: bones_[i] must belong to joints[i], because the
        // vertices refer to joints by index.
        bones_.push_back(bone);
    }
    return true;
}

bool SkinnedMeshRenderer::JointMatrices(std::vector<float>& out) const {
    if (!ResolveBones()) return false;
    auto m = model.get();
    out.resize(bones_.size() * 16);
    for (size_t i = 0; i < bones_.size(); ++i) {
        glm::mat4 ib = glm::make_mat4(m->joints[i].inverseBind);
        // Read right to left: the inverse bind matrix takes a rest-space point into the bone's own
        // space, then the bone's matrix places it in the world. With a bone resting at height 1
        // and now at 3, a point at 1.2 becomes 0.2, then 3.2.
        glm::mat4 jm = rmath::ModelMatrix(*bones_[i]) * ib;
        std::memcpy(&out[i * 16], glm::value_ptr(jm), 16 * sizeof(float));
    }
    return true;
}

std::vector<Vector3> SkinnedMeshRenderer::SkinnedPositions() const {
    std::vector<Vector3> out;
    const SkinnedMesh* sm = GetMesh();
    std::vector<float> joints;
    if (!sm || !JointMatrices(joints)) return out;
    out.reserve(sm->mesh.positions.size());
    for (size_t v = 0; v < sm->mesh.positions.size(); ++v) {
        glm::vec4 p(rmath::ToGlm(sm->mesh.positions[v]), 1), sum(0);
        for (int k = 0; k < 4; ++k) {
            float w = sm->weights[v][size_t(k)];
            // Weights are used as stored, without normalising, so they have to add up to 1; a sum
            // of 0.9 would pull the point a tenth of the way to the world origin.
            if (w > 0) sum += w * (glm::make_mat4(&joints[size_t(sm->joints[v][size_t(k)]) * 16]) * p);
        }
        out.push_back(rmath::FromGlm(glm::vec3(sum)));
    }
    return out;
}

// Skins the whole mesh on each call, so it suits dumps and checks better than per-frame work;
// GetWorldBounds is the cheap box.
Vector3 SkinnedMeshRenderer::skinMin() const {
    auto ps = SkinnedPositions();
    if (ps.empty()) return transform().position();
    Vector3 m = ps[0];
    for (const Vector3& p : ps) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
    return m;
}

Vector3 SkinnedMeshRenderer::skinMax() const {
    auto ps = SkinnedPositions();
    if (ps.empty()) return transform().position();
    Vector3 m = ps[0];
    for (const Vector3& p : ps) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
    return m;
}

Vector3 SkinnedMeshRenderer::boundsMin() const {
    Vector3 lo, hi;
    GetWorldBounds(lo, hi);
    return lo;
}

Vector3 SkinnedMeshRenderer::boundsMax() const {
    Vector3 lo, hi;
    GetWorldBounds(lo, hi);
    return hi;
}

float SkinnedMeshRenderer::skinReach() const {
    // This call also fills bones_, which the loop below reads, so it has to come first. No
    // positions gives a reach of 0.
    auto ps = SkinnedPositions();
    float reach = 0;
    for (const Vector3& p : ps) {
        float nearest = std::numeric_limits<float>::infinity();
        // std::min keeps its first argument when the second is NaN, so a NaN vertex leaves nearest
        // at infinity, and the reach returned is then infinite.
        for (Transform* b : bones_) nearest = std::min(nearest, Vector3::Distance(p, b->position()));
        if (!(nearest <= reach)) reach = nearest;  // a NaN vertex counts as the farthest
    }
    return reach;
}

// Blends one vertex as SkinnedPositions does, but builds the matrices of all joints on each call,
// so use that one for many vertices. An index past the end gives the renderer's own position.
Vector3 SkinnedMeshRenderer::SkinnedPosition(size_t vertex) const {
    const SkinnedMesh* sm = GetMesh();
    std::vector<float> joints;
    if (!sm || vertex >= sm->mesh.positions.size() || !JointMatrices(joints)) return transform().position();
    glm::vec4 p(rmath::ToGlm(sm->mesh.positions[vertex]), 1);
    glm::vec4 sum(0);
    for (int k = 0; k < 4; ++k) {
        float w = sm->weights[vertex][size_t(k)];
        if (w <= 0) continue;
        sum += w * (glm::make_mat4(&joints[size_t(sm->joints[vertex][size_t(k)]) * 16]) * p);
    }
    return rmath::FromGlm(glm::vec3(sum));
}

bool SkinnedMeshRenderer::Blinking() const {
    // Each character on her own beat, from where she stands in the scene's list of objects.
    float offset = float(gameObject().id() % 7) * 0.53f;
    // The offsets run from 0 to 3.18, all within one 3.7 s cycle, giving seven different beats. Id
    // 9 gets 1.06, so its eyes first shut at 2.64 s and open again at 2.76 s.
    float phase = std::fmod(Time::time() + offset, 3.7f);
    return phase < 0.12f;
}

void SkinnedMeshRenderer::GetWorldBounds(Vector3& min, Vector3& max) const {
    // Without bones nothing is drawn, and the box shrinks to a point at the renderer's position.
    if (!ResolveBones()) return Renderer::GetWorldBounds(min, max);
    min = max = bones_[0]->position();
    for (Transform* b : bones_) {
        Vector3 p = b->position();
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // The margin is in rig units, so it grows with the character; the first bone's scale stands
    // for the whole rig. The largest axis is taken, and its absolute value, so mirrored rigs keep
    // a positive margin: scale (1, -2, 1) gives 1.0.
    Vector3 s = bones_[0]->lossyScale();
    float reach = kSkinReach * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    min = min - Vector3::one() * reach;
    max = max + Vector3::one() * reach;
}

void SkinnedMeshRenderer::OnAttached() { scene().GetSystem<RenderScene>().Add(this); }

void SkinnedMeshRenderer::Describe(Schema<SkinnedMeshRenderer>& s) {
    // The Computed entries are read through getters, not stored in members. fadeAlpha goes through
    // shownAlpha for that reason: it is set while the game runs and is not scene data.
    s.Field("model", &SkinnedMeshRenderer::model)
        .Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("root", &SkinnedMeshRenderer::root)
        .Field("color", &SkinnedMeshRenderer::color)
        .Field("castShadows", &SkinnedMeshRenderer::castShadows)
        .Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows)
        .Field("blink", &SkinnedMeshRenderer::blink)
        .Computed("skinMin", &SkinnedMeshRenderer::skinMin)
        .Computed("skinMax", &SkinnedMeshRenderer::skinMax)
        .Computed("skinReach", &SkinnedMeshRenderer::skinReach)
        .Computed("boundsMin", &SkinnedMeshRenderer::boundsMin)
        .Computed("boundsMax", &SkinnedMeshRenderer::boundsMax)
        .Computed("fadeAlpha", &SkinnedMeshRenderer::shownAlpha);
}

}  // namespace kokoro
