// Draws one mesh of a character model on the bones of its rig: the joints are the rig's own bone
// objects, found by name under `root`, so whatever moves them (the animator's clips, the ragdoll,
// a script) moves the skin. Outfits, hairstyles and masks are separate renderers of the same
// model; switching one is switching which of them are active.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Model.h"
#include "platform/render/Renderer.h"

namespace kokoro {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    Asset<Model> model;            // assets/models/<model>.glb, checked when the scene loads
    std::string mesh = "Body";     // which of the model's meshes
    Ref<Transform> root;           // the character's object, its bones below it; empty: the parent
    Color color = Color::white();  // multiplies the model's own colours
    bool castShadows = true;
    bool receiveShadows = true;
    // Eyes: 1 drawn while the eyes are open, 2 only while they blink shut, 0 always.
    int blink = 0;

    // The mesh drawn, null (logged once) when the model or the mesh is missing.
    const SkinnedMesh* GetMesh() const;
    // Each joint's matrix, column-major, from the model's rest space to the world; false when a
    // joint has no bone under the root (logged once).
    bool JointMatrices(std::vector<float>& out) const;
    // A vertex of the mesh where the bones hold it now, in the world.
    Vector3 SkinnedPosition(size_t vertex) const;
    // Every vertex of the mesh where the bones hold it now, in the world; empty when it cannot be
    // drawn.
    std::vector<Vector3> SkinnedPositions() const;
    // The box the skin covers now, vertex by vertex (the renderer's position when nothing is drawn).
    float shownAlpha() const { return fadeAlpha; }  // how faded the camera draws her, for dumps
    Vector3 skinMin() const;
    Vector3 skinMax() const;
    // The box the renderer is culled by (GetWorldBounds): the skin must stay inside it.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // How far the vertex that strays farthest lies from its nearest bone: a torn or exploded skin
    // shows here first.
    float skinReach() const;
    // The eyes are shut this frame (a blink lasts 0.12 s, every few seconds of game time).
    bool Blinking() const;
    // Drawn this frame as far as blinking goes.
    bool BlinkAllows() const { return blink == 0 || (blink == 2) == Blinking(); }

    void GetWorldBounds(Vector3& min, Vector3& max) const override;
    void OnAttached() override;
    static void Describe(Schema<SkinnedMeshRenderer>& s);

private:
    bool ResolveBones() const;
    mutable std::vector<Transform*> bones_;
    mutable bool resolved_ = false, warned_ = false;
};

}  // namespace kokoro
