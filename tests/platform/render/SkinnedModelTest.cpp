// The people the character script made: every committed model sits on the engine's rig, keeps to
// its budget, reads in the engine's frame, and its skin goes where the rig's bones go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/data/Model.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/LowDetailMeshes.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/World.h"

namespace kokoro {
namespace {

constexpr int kTriangleBudget = 6100;  // about 6,000 drawn at once

std::vector<std::string> ModelNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KOKORO_ASSETS_DIR) + "/models"))
        if (e.path().extension() == ".glb") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The engine's rest place of a bone, at a rig height.
Vector3 RigRest(const std::string& bone, float height) {
    Vector3 p;
    for (const char* b = bone.c_str(); b;) {
        const HumanoidBone* hb = nullptr;
        for (const HumanoidBone& x : HumanoidRig::kBones)
            if (std::string(x.name) == b) hb = &x;
        if (!hb) return Vector3{1e9f, 0, 0};
        p = p + hb->localPosition * (height / 1.6f);
        b = hb->parent;
    }
    return p;
}

TEST(CharacterModels, EveryModelSitsOnTheRigWithSoundWeightsWithinItsBudget) {
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    auto names = ModelNames();
    ASSERT_GE(names.size(), 15u);  // the player, the rival, Akira, students and teachers
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto model = Model::Read(std::string(KOKORO_ASSETS_DIR) + "/models/" + name + ".glb", name);
        ASSERT_EQ(model->joints.size(), size_t(HumanoidRig::kBoneCount));
        for (const HumanoidBone& b : HumanoidRig::kBones) {
            int j = model->FindJoint(b.name);
            ASSERT_GE(j, 0) << b.name;
            int parent = model->joints[size_t(j)].parent;
            EXPECT_EQ(parent < 0 ? std::string() : model->joints[size_t(parent)].name, b.parent ? b.parent : "")
                << b.name;
            Vector3 want = RigRest(b.name, model->height), got = model->RestPosition(j);
            EXPECT_LT(Vector3::Distance(want, got), 1e-4f) << b.name;
        }
        std::map<std::string, int> groupMax;  // Uniform, Hair, Mask: one of each is drawn
        int always = 0, eyes = 0;
        for (const SkinnedMesh& m : model->meshes) {
            for (size_t v = 0; v < m.weights.size(); ++v) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_GE(m.weights[v][size_t(k)], 0.f);
                    sum += m.weights[v][size_t(k)];
                }
                ASSERT_NEAR(sum, 1.f, 2e-3f) << m.name << " vertex " << v;
            }
            std::string kind = m.name.substr(0, m.name.find('.'));
            if (kind == "Eyes" || kind == "EyesShut") eyes = std::max(eyes, m.mesh.triangleCount());
            else if (m.name.find('.') != std::string::npos)
                groupMax[kind] = std::max(groupMax[kind], m.mesh.triangleCount());
            else always += m.mesh.triangleCount();
        }
        for (const char* need : {"Body", "Face", "Eyes", "EyesShut"}) EXPECT_TRUE(model->FindMesh(need)) << need;
        EXPECT_TRUE(groupMax.count("Uniform") && groupMax.count("Hair"));
        int drawn = always + eyes;
        for (auto& [k, n] : groupMax) drawn += n;
        EXPECT_LE(drawn, kTriangleBudget);
    }
}

TEST(CharacterModels, ReadInTheEnginesFrame) {
    auto model = Model::Read(std::string(KOKORO_ASSETS_DIR) + "/models/Sakura.glb", "Sakura");
    // Her left is -X in the engine, and she faces +Z.
    EXPECT_LT(model->RestPosition(model->FindJoint("UpperArm.L")).x, -0.18f);
    const SkinnedMesh* body = model->FindMesh("Body");
    ASSERT_TRUE(body);
    int leftHand = model->FindJoint("LowerArm.L");
    float noseZ = -1, backZ = 1;
    int outward = 0;
    for (size_t v = 0; v < body->mesh.positions.size(); ++v) {
        const Vector3& p = body->mesh.positions[v];
        if (body->joints[v][0] == leftHand && body->weights[v][0] > 0.99f) {
            EXPECT_LT(p.x, 0) << v;
        }
        if (p.y > 1.45f && std::fabs(p.x) < 0.01f) {
            noseZ = std::max(noseZ, p.z);
            backZ = std::min(backZ, p.z);
        }
    }
    EXPECT_GT(noseZ, -backZ);  // the face (and its nose) is on the +Z side of the head
    // Triangles wind as the engine's do: (b - a) × (c - a) along the surface's normal.
    const auto& m = body->mesh;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) > 0) ++outward;
    }
    EXPECT_GT(outward, m.triangleCount() * 95 / 100);
}

// A vertex of a mesh carried by the joints' matrices (column-major, 16 floats each).
Vector3 Skinned(const SkinnedMesh& m, size_t v, const std::vector<float>& joints) {
    Vector3 p = m.mesh.positions[v], out{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const float* j = joints.data() + size_t(m.joints[v][size_t(k)]) * 16;
        float w = m.weights[v][size_t(k)];
        out = out + Vector3{j[0] * p.x + j[4] * p.y + j[8] * p.z + j[12], j[1] * p.x + j[5] * p.y + j[9] * p.z + j[13],
                            j[2] * p.x + j[6] * p.y + j[10] * p.z + j[14]} *
                        w;
    }
    return out;
}

// The shadow casters of the people on a software rasterizer: each a fraction of its skin's
// triangles, and no smaller than its skin by more than a cell on any side.
TEST(CharacterModels, EachMeshCastsThroughACoarseCopyOfItsOutline) {
    for (const std::string& name : ModelNames()) {
        auto model = Model::Read(std::string(KOKORO_ASSETS_DIR) + "/models/" + name + ".glb", name);
        for (const SkinnedMesh& full : model->meshes) {
            SCOPED_TRACE(name + " " + full.name);
            const SkinnedMesh* coarse = ShadowCaster(&full);
            ASSERT_NE(coarse, nullptr);
            EXPECT_EQ(ShadowCaster(&full), coarse) << "made once";
            const size_t n = coarse->mesh.positions.size();
            ASSERT_EQ(coarse->joints.size(), n);
            ASSERT_EQ(coarse->weights.size(), n);
            ASSERT_EQ(coarse->colors.size(), n);
            for (uint32_t i : coarse->mesh.indices) ASSERT_LT(i, n);
            if (full.mesh.triangleCount() >= 1000) {
                EXPECT_LT(coarse->mesh.triangleCount(), full.mesh.triangleCount() / 2);
            }
            Vector3 lo = full.mesh.boundsMin(), hi = full.mesh.boundsMax();
            Vector3 clo = coarse->mesh.boundsMin(), chi = coarse->mesh.boundsMax();
            for (int a = 0; a < 3; ++a) {
                EXPECT_GE((&clo.x)[a], (&lo.x)[a] - 1e-4f);
                EXPECT_LE((&chi.x)[a], (&hi.x)[a] + 1e-4f);
                EXPECT_LT((&clo.x)[a], (&lo.x)[a] + kCasterCell) << "axis " << a;
                EXPECT_GT((&chi.x)[a], (&hi.x)[a] - kCasterCell) << "axis " << a;
            }
        }
    }
}

// Colours as the screen shows them: equal to a byte.
bool SameByte(const Color& a, const Color& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1.f / 255; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// The copies drawn while a person is small on screen: each a fraction of its skin's triangles
// where the skin has many, no smaller than the skin by more than a cell on any side, and in
// only the skin's own colours, each merged vertex in the colour of the vertices it stands for.
TEST(CharacterModels, EachMeshHasACoarseCopyInItsOwnColours) {
    for (const std::string& name : ModelNames()) {
        auto model = Model::Read(std::string(KOKORO_ASSETS_DIR) + "/models/" + name + ".glb", name);
        for (const SkinnedMesh& full : model->meshes) {
            SCOPED_TRACE(name + " " + full.name);
            const SkinnedMesh* coarse = DistantCopy(&full);
            ASSERT_NE(coarse, nullptr);
            EXPECT_EQ(DistantCopy(&full), coarse) << "made once";
            EXPECT_NE(ShadowCaster(&full), coarse);
            const size_t n = coarse->mesh.positions.size();
            ASSERT_EQ(coarse->joints.size(), n);
            ASSERT_EQ(coarse->weights.size(), n);
            ASSERT_EQ(coarse->colors.size(), n);
            ASSERT_EQ(coarse->mesh.normals.size(), n);
            for (uint32_t i : coarse->mesh.indices) ASSERT_LT(i, n);
            if (full.mesh.triangleCount() >= 1000) {
                EXPECT_LT(coarse->mesh.triangleCount(), full.mesh.triangleCount() * 85 / 100);
            }
            Vector3 lo = full.mesh.boundsMin(), hi = full.mesh.boundsMax();
            Vector3 clo = coarse->mesh.boundsMin(), chi = coarse->mesh.boundsMax();
            for (int a = 0; a < 3; ++a) {
                EXPECT_GE((&clo.x)[a], (&lo.x)[a] - 1e-4f);
                EXPECT_LE((&chi.x)[a], (&hi.x)[a] + 1e-4f);
                EXPECT_LT((&clo.x)[a], (&lo.x)[a] + kDistantCell) << "axis " << a;
                EXPECT_GT((&chi.x)[a], (&hi.x)[a] - kDistantCell) << "axis " << a;
            }
            // Every full vertex has a copy vertex of its colour within a cell's diagonal.
            for (size_t v = 0; v < full.mesh.positions.size(); ++v) {
                bool found = false;
                for (size_t c = 0; c < n && !found; ++c)
                    found = SameByte(coarse->colors[c], full.colors[v]) &&
                            Vector3::Distance(coarse->mesh.positions[c], full.mesh.positions[v]) < kDistantCell * 1.74f;
                ASSERT_TRUE(found) << "vertex " << v << " lost its colour";
            }
            for (const Vector3& normal : coarse->mesh.normals) EXPECT_NEAR(normal.magnitude(), 1, 1e-3f);
        }
    }
}

// A student's rig with her skin on it.
struct SkinnedStudent : ::testing::Test {
    test::World world;
    GameObject* student = nullptr;
    HumanoidRig* rig = nullptr;
    SkinnedMeshRenderer* skin = nullptr;

    void SetUp() override {
        SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
        RegisterAnimTypes();
        RegisterRenderTypes();
        student = &world.Make("Student");
        rig = &student->AddComponent<HumanoidRig>();
        rig->Build();
        GameObject& look = world.Make("Body", student);
        skin = &look.AddComponent<SkinnedMeshRenderer>();
        skin->model = "Girl1";
        skin->root = &student->transform();
    }
    // The body's vertex held by this bone alone that lies nearest the point (in the rest pose).
    size_t VertexOf(const std::string& bone, Vector3 near) const {
        const SkinnedMesh* m = skin->GetMesh();
        int j = skin->model.get()->FindJoint(bone);
        size_t best = 0;
        float bestD = 1e9f;
        for (size_t v = 0; v < m->mesh.positions.size(); ++v)
            if (m->joints[v][0] == j && m->weights[v][0] > 0.999f) {
                float d = Vector3::Distance(m->mesh.positions[v], near);
                if (d < bestD) bestD = d, best = v;
            }
        return best;
    }
    // Where the vertex must be: carried rigidly by its bone from the rest pose.
    Vector3 Carried(size_t v, const std::string& bone) const {
        auto model = skin->model.get();
        Vector3 rest = model->RestPosition(model->FindJoint(bone));
        Transform* b = rig->Bone(bone);
        Vector3 local = skin->GetMesh()->mesh.positions[v] - rest;
        return b->position() + b->rotation() * Vector3{local.x * b->lossyScale().x, local.y * b->lossyScale().y,
                                                       local.z * b->lossyScale().z};
    }
};

TEST_F(SkinnedStudent, AtRestTheSkinIsTheModel) {
    world.Step(1);
    size_t v = VertexOf("LowerArm.L", {-0.19f, 0.84f, 0});
    EXPECT_LT(Vector3::Distance(skin->SkinnedPosition(v), skin->GetMesh()->mesh.positions[v]), 1e-4f);
}

TEST_F(SkinnedStudent, TheSkinFollowsTheClipsInTheEnginesFrame) {
    auto& anim = student->AddComponent<Animator>();
    anim.controller = "Student";
    student->transform().localPosition = {2, 0, 3};
    world.Step(1);
    anim.SetBool("Sit", true);
    world.Step(120);  // well past the 0.4 s fade into the seated pose
    // Seated, her knees are out in front of her hips (+Z) at about the hips' height.
    Transform* knee = rig->Bone("LowerLeg.L");
    Transform* hips = rig->Bone("Hips");
    EXPECT_GT(knee->position().z - hips->position().z, 0.3f);
    EXPECT_NEAR(knee->position().y, hips->position().y, 0.12f);
    size_t v = VertexOf("LowerLeg.L", {-0.09f, 0.3f, 0.05f});  // the front of her left shin
    EXPECT_LT(Vector3::Distance(skin->SkinnedPosition(v), Carried(v, "LowerLeg.L")), 1e-3f);
    // The shin hangs down from the knee again.
    EXPECT_LT(skin->SkinnedPosition(v).y, knee->position().y - 0.05f);
}

// Seated, her knees up and her hands by her thighs: the coarse caster, carried by the same
// joints, stays within a cell of her skin, and no part of her skin is left without a caster
// near it.
TEST_F(SkinnedStudent, HerShadowCasterStaysOnHerSkinAsSheMoves) {
    auto& anim = student->AddComponent<Animator>();
    anim.controller = "Student";
    world.Step(1);
    anim.SetBool("Sit", true);
    world.Step(120);
    std::vector<float> joints;
    ASSERT_TRUE(skin->JointMatrices(joints));
    auto model = skin->model.get();
    for (const SkinnedMesh& full : model->meshes) {
        SCOPED_TRACE(full.name);
        const SkinnedMesh& coarse = *ShadowCaster(&full);
        std::vector<Vector3> skinPts, casterPts;
        for (size_t v = 0; v < full.mesh.positions.size(); ++v) skinPts.push_back(Skinned(full, v, joints));
        for (uint32_t v : coarse.mesh.indices) casterPts.push_back(Skinned(coarse, v, joints));
        Vector3 size = full.mesh.boundsMax() - full.mesh.boundsMin();
        if (std::max({size.x, size.y, size.z}) < 3 * kCasterCell) continue;  // the eyes: too small to show
        auto farthest = [](const std::vector<Vector3>& from, const std::vector<Vector3>& to) {
            float worst = 0;
            for (Vector3 p : from) {
                float best = 1e9f;
                for (Vector3 q : to) best = std::min(best, (p - q).sqrMagnitude());
                worst = std::max(worst, best);
            }
            return std::sqrt(worst);
        };
        float off = farthest(casterPts, skinPts), bare = farthest(skinPts, casterPts);
        EXPECT_LT(off, kCasterCell) << "a caster vertex left her skin";
        EXPECT_LT(bare, kCasterCell * 1.5f) << "a part of her skin casts no shadow";
    }
}

TEST_F(SkinnedStudent, TheSkinFollowsABoneTheRagdollMoves) {
    world.Step(1);
    // Physics turns and moves bones directly, as a falling ragdoll does.
    Transform* fore = rig->Bone("LowerArm.R");
    fore->SetRotation(Quaternion::Euler(-90, 0, 0));
    student->transform().localScale = {1.1f, 1.1f, 1.1f};
    size_t v = VertexOf("LowerArm.R", {0.19f, 0.84f, 0});  // her right hand
    EXPECT_LT(Vector3::Distance(skin->SkinnedPosition(v), Carried(v, "LowerArm.R")), 1e-3f);
    EXPECT_GT(skin->SkinnedPosition(v).z, fore->position().z + 0.2f);  // the hand points forward now
    // The culling box still holds the whole skin.
    Vector3 lo, hi;
    skin->GetWorldBounds(lo, hi);
    const SkinnedMesh* m = skin->GetMesh();
    for (size_t i = 0; i < m->mesh.positions.size(); i += 7) {
        Vector3 p = skin->SkinnedPosition(i);
        EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z) << i;
    }
}

}  // namespace
}  // namespace kokoro
