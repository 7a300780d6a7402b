// A character model: skinned meshes on the humanoid rig, read once from a glTF binary under
// assets/models/ (made by tools/characters/) and shared through the asset cache. Everything is
// turned into the engine's left-handed frame as it is read, so the rest of the game never sees
// glTF's right-handed one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Primitives.h"

namespace kokoro {

struct ModelJoint {
    std::string name;
    int parent = -1;  // index into Model::joints, -1 at the rig's root
    Vector3 localPosition;
    Quaternion localRotation;
    float inverseBind[16];  // column-major: model space to the joint's rest space
};

// One mesh of a model (the body, a uniform, a hairstyle, a mask...). Each vertex has up to four
// joints with weights that sum to one.
struct SkinnedMesh {
    std::string name;
    Mesh mesh;                  // positions and normals at rest, in the model's space; indices wound as the engine's
    std::vector<Color> colors;  // one per vertex, in the scene's colour space (as MeshRenderer colours)
    std::vector<std::array<uint8_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    // Told apart from every other mesh made in this run, one read later at the same address
    // too: what is made once from a mesh (its coarse copies) is kept against this number.
    uint64_t serial = NextMeshSerial();

    static uint64_t NextMeshSerial();
};

class Model {
public:
    std::string name;
    float height = 1.6f;  // the rig height the joints rest at
    std::vector<ModelJoint> joints;
    std::vector<SkinnedMesh> meshes;

    int FindJoint(const std::string& joint) const;
    const SkinnedMesh* FindMesh(const std::string& mesh) const;
    // A joint's rest position in the model's space.
    Vector3 RestPosition(int joint) const;

    // assets/models/NAME.glb through the asset cache: null (logged once) when it cannot be read.
    static std::shared_ptr<const Model> Load(const std::string& name);
    // Reads a glTF binary; throws std::runtime_error naming the fault.
    static std::shared_ptr<Model> Read(const std::string& path, const std::string& name);
};

std::string ModelAssetsDir();
void RegisterModelAssets();

}  // namespace kokoro
