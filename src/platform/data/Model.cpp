// Reading character models from glTF binaries, and turning them into the engine's frame: glTF is
// right-handed with the character's left at +X, the engine left-handed with her left at -X, so X
// is mirrored everywhere (positions, normals, joints, inverse bind matrices), rotations follow
// (x, y, z, w) -> (x, -y, -z, w), and triangles are wound the other way round.
#include "platform/data/Model.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

#include "platform/core/ShownText.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"

namespace kokoro {

// Turns glTF binaries into Model objects and hands them out by name. Load makes sure the "model"
// kind is registered, then asks the asset cache, whose reader calls Read. Read parses the file
// with tinygltf, builds the joints first and the meshes after them, since vertices are checked
// against the joint count, and pulls its numeric arrays through ReadFloats. A fault throws, so a
// half-built model is never returned. The Find methods and RestPosition work on the finished
// joints and meshes, while mesh serials come from one atomic counter shared by the whole process.
uint64_t SkinnedMesh::NextMeshSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::string ModelAssetsDir() { return SceneLoader::AssetsDir() + "/models"; }

// Gives the cache two functions for this kind: the first maps a name to its file, so "hero"
// becomes "hero.glb" in ModelAssetsDir(), and the second reads that path.
void RegisterModelAssets() {
    AssetCache::Instance().RegisterKind<Model>(
        "model", [](const std::string& n) { return ModelAssetsDir() + "/" + n + ".glb"; },
        [](const std::string& path, const std::string& n) { return Model::Read(path, n); });
}

std::shared_ptr<const Model> Model::Load(const std::string& name) {
    // The comma expression registers the kind and then yields true. As a function-local static it
    // runs once, even with several threads, and finishes before the lookup below.
    static const bool registered = (RegisterModelAssets(), true);
    (void)registered;
    return AssetCache::Instance().TryGet<Model>(name);
}

// Joint indices are positions in `joints`, the same numbering that parents and vertex joints use.
// When names repeat, the first match wins.
int Model::FindJoint(const std::string& joint) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == joint) return int(i);
    return -1;
}

// The pointer leads into `meshes`, so the caller must keep the model alive for as long as it uses
// the mesh.
const SkinnedMesh* Model::FindMesh(const std::string& mesh) const {
    for (const SkinnedMesh& m : meshes)
        if (m.name == mesh) return &m;
    return nullptr;
}

Vector3 Model::RestPosition(int joint) const {
    Vector3 p;
    // Climbs from the joint to the root, carrying the point from each joint's space into its
    // parent's: rotate first, then add the offset. With no rotations, a joint at (0, 1, 0) under a
    // root at (0, 2, 0) gives (0, 1, 0), then (0, 3, 0). The chain must end at parent -1, and
    // `joint` must be below joints.size(); a negative one skips the loop.
    for (int j = joint; j >= 0; j = joints[size_t(j)].parent) {
        const ModelJoint& mj = joints[size_t(j)];
        p = mj.localRotation * p + mj.localPosition;
    }
    return p;
}

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// The accessor's elements as floats (normalised integers scaled to 0..1), `comps` per element.
std::vector<float> ReadFloats(const tinygltf::Model& g, int index, int comps, const char* what) {
    // A missing attribute arrives here as -1, so a mesh without normals fails with "no normals".
    if (index < 0 || size_t(index) >= g.accessors.size()) Fail(std::string("no ") + what);
    const tinygltf::Accessor& a = g.accessors[size_t(index)];
    if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != comps) Fail(std::string(what) + " has the wrong type");
    if (a.bufferView < 0 || size_t(a.bufferView) >= g.bufferViews.size()) Fail(std::string(what) + " has no data");
    const tinygltf::BufferView& v = g.bufferViews[size_t(a.bufferView)];
    const tinygltf::Buffer& b = g.buffers[size_t(v.buffer)];
    int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    // A byteStride of 0 means the elements are tightly packed: three floats then step by 12 bytes.
    size_t stride = v.byteStride ? v.byteStride : size_t(size * comps);
    size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: three elements of 12 bytes at
    // stride 32 need 2 * 32 + 12 = 76 bytes past `start`. Testing the count first keeps `a.count -
    // 1` from wrapping round when the accessor is empty.
    if (a.count && start + stride * (a.count - 1) + size_t(size * comps) > b.data.size())
        Fail(std::string(what) + " runs past its buffer");
    std::vector<float> out(a.count * size_t(comps));
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < comps; ++c) {
            const unsigned char* p = b.data.data() + start + stride * i + size_t(size * c);
            float f = 0;
            switch (a.componentType) {
                // Copied with memcpy because the bytes in the buffer need not be aligned for the
                // type.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                // Only normalised values are scaled, 255 becoming 1.0; joint numbers and indices
                // stored as plain integers keep their value.
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = a.normalized ? *p / 255.f : float(*p); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t u;
                    std::memcpy(&u, p, 2);
                    f = a.normalized ? u / 65535.f : float(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t u;
                    std::memcpy(&u, p, 4);
                    f = float(u);
                    break;
                }
                default: Fail(std::string(what) + " has an unsupported component type");
            }
            out[i * size_t(comps) + size_t(c)] = f;
        }
    return out;
}

// A column-major matrix seen through the X mirror: S · M · S with S = diag(-1, 1, 1, 1).
void MirrorX(const double* in, float* out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // An entry changes sign when exactly one of its row and column is the X one; the
            // corner entry is flipped twice and so stays. The translation's x sits in column 3,
            // row 0, so an offset of 0.5 becomes -0.5.
            float sign = ((r == 0) != (c == 0)) ? -1.f : 1.f;
            out[c * 4 + r] = float(in[c * 4 + r]) * sign;
        }
}

}  // namespace

std::shared_ptr<Model> Model::Read(const std::string& path, const std::string& name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&g, &err, &warn, path)) Fail("not a glTF binary: " + (err.empty() ? warn : err));
    // With exactly one skin, index 0 is the one valid skin for the mesh nodes further down.
    if (g.skins.size() != 1) Fail("expected one skin, found " + std::to_string(g.skins.size()));
    const tinygltf::Skin& skin = g.skins[0];

    auto model = std::make_shared<Model>();
    model->name = name;
    // Maps node numbers to joint numbers, because children are listed as nodes. Skin joints [4, 2]
    // give node 4 joint 0 and node 2 joint 1; nodes that are not joints stay at -1.
    std::vector<int> jointOfNode(g.nodes.size(), -1);
    for (size_t i = 0; i < skin.joints.size(); ++i) {
        int n = skin.joints[i];
        if (n < 0 || size_t(n) >= g.nodes.size()) Fail("a joint names no node");
        jointOfNode[size_t(n)] = int(i);
    }
    // glTF lets a skin leave these matrices out, but this reader requires them: a missing accessor
    // fails here.
    std::vector<float> ibm = ReadFloats(g, skin.inverseBindMatrices, 16, "inverse bind matrices");
    if (ibm.size() != skin.joints.size() * 16) Fail("inverse bind matrices do not match the joints");
    // Sized once before the loop, so a parent can set the link of a child that comes later in the
    // list, and `j` stays valid.
    model->joints.resize(skin.joints.size());
    for (size_t i = 0; i < skin.joints.size(); ++i) {
        const tinygltf::Node& node = g.nodes[size_t(skin.joints[i])];
        ModelJoint& j = model->joints[i];
        j.name = node.name;
        // Only translation and rotation are read below, so a joint placed by a matrix would
        // otherwise silently rest in the wrong place.
        if (!node.matrix.empty()) Fail("joint " + ShownText(node.name) + " is placed by a matrix");
        if (node.translation.size() == 3)
            j.localPosition = {-float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
        if (node.rotation.size() == 4)
            j.localRotation = {float(node.rotation[0]), -float(node.rotation[1]), -float(node.rotation[2]),
                               float(node.rotation[3])};
        double m[16];
        for (int k = 0; k < 16; ++k) m[k] = ibm[i * 16 + size_t(k)];
        MirrorX(m, j.inverseBind);
        // Parent links are set from the parent's side. A joint whose parent node is not in the
        // skin is nobody's child here and keeps -1, which makes it a root.
        for (int c : node.children)
            if (c >= 0 && size_t(c) < jointOfNode.size() && jointOfNode[size_t(c)] >= 0)
                model->joints[size_t(jointOfNode[size_t(c)])].parent = int(i);
    }
    // The rig's height, written by the character script; 1.6 when a model does not say.
    for (const tinygltf::Node& node : g.nodes)
        if (node.extras.Has("height") && node.extras.Get("height").IsNumber())
            model->height = float(node.extras.Get("height").GetNumberAsDouble());

    for (const tinygltf::Node& node : g.nodes) {
        if (node.mesh < 0) continue;
        // A node without a skin has -1 here and is refused too.
        if (node.skin != 0) Fail("mesh " + ShownText(node.name) + " is not on the rig's skin");
        const tinygltf::Mesh& gm = g.meshes[size_t(node.mesh)];
        SkinnedMesh sm;
        sm.name = node.name.empty() ? gm.name : node.name;
        for (const tinygltf::Primitive& prim : gm.primitives) {
            // A mode of -1 means the file gave none, and glTF's default is triangles.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
                Fail(ShownText(sm.name) + " is not made of triangles");
            auto attr = [&](const char* key) {
                auto it = prim.attributes.find(key);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            std::vector<float> pos = ReadFloats(g, attr("POSITION"), 3, "positions");
            std::vector<float> nrm = ReadFloats(g, attr("NORMAL"), 3, "normals");
            std::vector<float> jnt = ReadFloats(g, attr("JOINTS_0"), 4, "joints");
            std::vector<float> wgt = ReadFloats(g, attr("WEIGHTS_0"), 4, "weights");
            size_t count = pos.size() / 3;
            // The loop below indexes all four arrays by the same vertex number, so their lengths
            // have to agree.
            if (nrm.size() != count * 3 || jnt.size() != count * 4 || wgt.size() != count * 4)
                Fail(ShownText(sm.name) + ": vertex attributes differ in length");
            std::vector<float> col;
            if (attr("COLOR_0") >= 0) {
                const tinygltf::Accessor& a = g.accessors[size_t(attr("COLOR_0"))];
                int comps = a.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
                std::vector<float> c = ReadFloats(g, attr("COLOR_0"), comps, "colours");
                // Filled with ones first, so three-component colours get an alpha of 1 and
                // vertices beyond a short colour array stay white.
                col.resize(count * 4, 1.f);
                for (size_t i = 0; i < count && i * size_t(comps) < c.size(); ++i)
                    for (int k = 0; k < comps; ++k) col[i * 4 + size_t(k)] = c[i * size_t(comps) + size_t(k)];
            }
            // The primitives of a mesh share one vertex list, so this must be taken before the new
            // vertices are added. With 100 vertices already there, triangle 0, 1, 2 is stored as
            // 100, 102, 101.
            uint32_t base = uint32_t(sm.mesh.positions.size());
            for (size_t i = 0; i < count; ++i) {
                sm.mesh.positions.push_back({-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
                sm.mesh.normals.push_back({-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
                // The script writes the colours as the scene gives them, not as glTF's linear ones.
                sm.colors.push_back(col.empty() ? Color::white()
                                                : Color{col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]});
                std::array<uint8_t, 4> js{};
                std::array<float, 4> ws{};
                for (int k = 0; k < 4; ++k) {
                    float jf = jnt[i * 4 + size_t(k)];
                    ws[size_t(k)] = wgt[i * 4 + size_t(k)];
                    // Only slots with a positive weight are checked. An unused slot may hold any
                    // joint number and is stored as joint 0, which its weight keeps from
                    // mattering.
                    if (ws[size_t(k)] > 0 && (jf < 0 || jf >= float(model->joints.size())))
                        Fail(ShownText(sm.name) + ": a vertex names a joint the skin does not have");
                    js[size_t(k)] = uint8_t(ws[size_t(k)] > 0 ? jf : 0);
                }
                sm.joints.push_back(js);
                sm.weights.push_back(ws);
            }
            std::vector<float> idx;
            // A primitive without indices uses its vertices in order, three to a triangle.
            if (prim.indices >= 0) idx = ReadFloats(g, prim.indices, 1, "indices");
            else
                for (size_t i = 0; i < count; ++i) idx.push_back(float(i));
            if (idx.size() % 3) Fail(ShownText(sm.name) + ": indices are not whole triangles");
            for (size_t t = 0; t < idx.size(); t += 3) {
                uint32_t a = uint32_t(idx[t]), b = uint32_t(idx[t + 1]), c = uint32_t(idx[t + 2]);
                // Compared with this primitive's own count, before `base` is added; otherwise a
                // bad index could land on another primitive's vertices.
                if (a >= count || b >= count || c >= count)
                    Fail(ShownText(sm.name) + ": an index is past the vertices");
                // The mirror turns the winding inside out: swap two corners to turn it back.
                sm.mesh.indices.insert(sm.mesh.indices.end(), {base + a, base + c, base + b});
            }
        }
        // The move carries the serial along, so the stored mesh keeps the number it was given when
        // `sm` was made.
        model->meshes.push_back(std::move(sm));
    }
    if (model->meshes.empty()) Fail("no meshes");
    return model;
}

}  // namespace kokoro
