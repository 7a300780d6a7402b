// The procedural humanoid every character is made of: eleven bones as child objects, with the
// proportions of a 1.6 m schoolgirl (scaled by `height`). Build() finds the bones a prefab
// already lists and creates the missing ones, so a prefab may spell the bones out (to hang
// renderers, colliders and rigid bodies on them) or leave them all to the rig. A listed bone
// without a position (at its parent's origin) is placed at the rest layout below, so prefabs name
// bones and never copy their places.
//
// Layout under the rig's object (its origin at the feet, +Z forward, -X the character's left);
// local positions at height 1.6, every bone at rest with an identity local rotation:
//   Hips         (0, 0.88, 0)        under the rig object
//     Spine      (0, 0.12, 0)        chest and torso, up to the neck at 1.42
//       Head     (0, 0.42, 0)        head from the neck up, top at 1.6
//       UpperArm.L (-0.19, 0.38, 0)  shoulder; the arm hangs down -Y
//         LowerArm.L (0, -0.28, 0)   elbow; forearm and hand 0.32 long
//       UpperArm.R (0.19, 0.38, 0)
//         LowerArm.R (0, -0.28, 0)
//     UpperLeg.L (-0.09, -0.04, 0)   hip joint at 0.84; the leg hangs down -Y
//       LowerLeg.L (0, -0.42, 0)     knee; shin and foot 0.42 long, down to the floor
//     UpperLeg.R (0.09, -0.04, 0)
//       LowerLeg.R (0, -0.42, 0)
// Created bones are appended after the object's own children, so the indices of those stay put.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Registry.h"

namespace kokoro {

struct HumanoidBone {
    const char* name;
    const char* parent;     // nullptr: the rig's object
    Vector3 localPosition;  // at height 1.6
    float length;           // along the bone, for limb shapes and colliders
    float radius;
};

class HumanoidRig : public Component {
public:
    float height = 1.6f;

    static constexpr int kBoneCount = 11;
    static const HumanoidBone kBones[kBoneCount];

    // Finds or creates every bone; idempotent. Returns false (and logs once) when an object of a
    // bone's name sits elsewhere under the rig than its parent bone.
    bool Build();
    Transform* Bone(const std::string& name) const;

    void OnAttached() override;
    void Awake() override { Build(); }
    static void Describe(Schema<HumanoidRig>& s);

private:
    bool warned_ = false;
    bool placed_ = false;  // listed bones have been given their rest positions
};

}  // namespace kokoro
