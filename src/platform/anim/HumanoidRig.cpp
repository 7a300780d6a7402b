// Finding and making the humanoid's bones.
#include "platform/anim/HumanoidRig.h"

#include "platform/anim/AnimSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace kokoro {

const HumanoidBone HumanoidRig::kBones[HumanoidRig::kBoneCount] = {
    {"Hips", nullptr, {0, 0.88f, 0}, 0.12f, 0.13f},
    {"Spine", "Hips", {0, 0.12f, 0}, 0.42f, 0.12f},
    {"Head", "Spine", {0, 0.42f, 0}, 0.18f, 0.1f},
    {"UpperArm.L", "Spine", {-0.19f, 0.38f, 0}, 0.28f, 0.045f},
    {"LowerArm.L", "UpperArm.L", {0, -0.28f, 0}, 0.32f, 0.04f},
    {"UpperArm.R", "Spine", {0.19f, 0.38f, 0}, 0.28f, 0.045f},
    {"LowerArm.R", "UpperArm.R", {0, -0.28f, 0}, 0.32f, 0.04f},
    {"UpperLeg.L", "Hips", {-0.09f, -0.04f, 0}, 0.42f, 0.065f},
    {"LowerLeg.L", "UpperLeg.L", {0, -0.42f, 0}, 0.42f, 0.05f},
    {"UpperLeg.R", "Hips", {0.09f, -0.04f, 0}, 0.42f, 0.065f},
    {"LowerLeg.R", "UpperLeg.R", {0, -0.42f, 0}, 0.42f, 0.05f},
};

void HumanoidRig::OnAttached() { scene().GetSystem<AnimSystem>().Add(*this); }

void HumanoidRig::Describe(Schema<HumanoidRig>& s) { s.Field("height", &HumanoidRig::height); }

namespace {
bool HasDescendant(const Transform& root, const char* name) {
    for (Transform* c : root.children())
        if ((c->gameObject().name == name && !c->gameObject().destroyed()) || HasDescendant(*c, name)) return true;
    return false;
}
}  // namespace

Transform* HumanoidRig::Bone(const std::string& name) const {
    for (const HumanoidBone& b : kBones)
        if (name == b.name) {
            Transform* parent = b.parent ? Bone(b.parent) : &transform();
            if (!parent) return nullptr;
            for (Transform* c : parent->children())
                if (c->gameObject().name == name && !c->gameObject().destroyed()) return c;
            return nullptr;
        }
    return nullptr;
}

bool HumanoidRig::Build() {
    const float k = height > 0 ? height / 1.6f : 1.f;
    bool ok = true;
    for (const HumanoidBone& b : kBones) {  // parents come before their children in the table
        Transform* parent = b.parent ? Bone(b.parent) : &transform();
        if (!parent) {
            ok = false;
            continue;
        }
        Transform* found = nullptr;
        for (Transform* c : parent->children())
            if (c->gameObject().name == b.name && !c->gameObject().destroyed()) found = c;
        if (found) {
            // A bone the prefab lists without a place: no bone of the layout rests at its parent's
            // origin, so one found there takes its rest position. Only on the first build, so a
            // bone the game moves later stays where it is put.
            if (!placed_ && found->localPosition == Vector3::zero()) found->localPosition = b.localPosition * k;
            continue;
        }
        if (HasDescendant(transform(), b.name)) {
            // A prefab put this bone somewhere else; a second one would leave two bones of a name.
            if (!warned_)
                Log::Warn(gameObject().Path() + ": HumanoidRig bone " + b.name + " is not under " +
                          (b.parent ? b.parent : "the rig"));
            ok = false;
            continue;
        }
        GameObject& go = scene().CreateGameObject(b.name, &parent->gameObject());
        go.transform().localPosition = b.localPosition * k;
    }
    placed_ = true;
    if (!ok) warned_ = true;
    return ok;
}

}  // namespace kokoro
