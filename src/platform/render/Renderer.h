// What draws an object: the base every drawn thing shares (its enabled flag is what the game
// switches to show and hide it), flat-coloured primitive meshes, and world-space prompt labels.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;
struct Mesh;
class LODGroup;

class Renderer : public Component {
public:
    // World-space box around what is drawn.
    virtual void GetWorldBounds(Vector3& min, Vector3& max) const;
    // Drawn at all this frame: enabled and on an active object (LOD and camera aside).
    bool isVisible() const;

    LODGroup* lodGroup() const { return lodGroup_; }

    // How opaque it is drawn, 0..1: the camera rig fades what stands between it and the player.
    // Not scene data; below 1 the renderer draws it blended, after everything opaque.
    float fadeAlpha = 1;

private:
    friend class LODGroup;
    LODGroup* lodGroup_ = nullptr;
};

class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";  // box, sphere, capsule, cylinder, plane, quad
    Color color = Color::white();
    bool castShadows = true;
    bool receiveShadows = true;

    // The primitive to draw, nullptr for an unknown name (logged once per renderer).
    const Mesh* GetMesh() const;
    void GetWorldBounds(Vector3& min, Vector3& max) const override;
    void OnAttached() override;
    static void Describe(Schema<MeshRenderer>& s);
    // Whether the last frame built drew it at this object-to-world matrix too (then its shadow
    // can come from the kept part of the shadow map); remembers this one for the next.
    bool StayedAt(const float* model) const;

private:
    mutable float lastModel_[16] = {};
    mutable bool placed_ = false;
    mutable std::string resolvedName_;
    mutable const Mesh* resolved_ = nullptr;
    mutable bool warned_ = false;
};

// A short text ("E") that floats over its object, facing the camera, on a soft dark disc.
class PromptLabel : public Renderer {
public:
    std::string text = "E";
    Color color = Color::white();
    Color background{0.08f, 0.08f, 0.12f, 0.7f};
    float size = 0.3f;  // world height of the disc
    Vector3 offset;     // added to the object's position

    void GetWorldBounds(Vector3& min, Vector3& max) const override;
    void OnAttached() override;
    static void Describe(Schema<PromptLabel>& s);
};

}  // namespace kokoro
