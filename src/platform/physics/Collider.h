// The base of every physics volume: what a collider is, where it sits, its surface for the
// navigation builder. The scene's PhysicsWorld does the work behind it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace kokoro {

class Rigidbody;
struct PhysicsEntry;

// A solid or trigger volume on an object. Its layer is the object's; it follows the object's
// transform (with the object's scale) whether it is static, moved by game code, or simulated.
class Collider : public Component {
public:
    Switch isTrigger = false;
    // Met by ray casts alone: what a probe aims at, wider than the body it stands for. No body,
    // controller, sweep, trigger volume or navigation mesh meets it.
    Switch rayOnly = false;
    Vector3 center;  // in the object's local space

    // The body it moves with: a Rigidbody on its own object, else on the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // Part of the unmoving world: no Rigidbody on it or a parent, not a trigger, not ray-only,
    // not a character controller. The navigation builder reads these.
    bool isStatic() const;
    // Takes part in physics right now: enabled, its object alive and active in hierarchy.
    bool isLive() const;
    // The collider's surface as world-space triangles, appended (indices offset to `verts`);
    // wound so that Cross(b - a, c - a) points outward.
    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const;

    void OnAttached() override;

    PhysicsEntry* entry_ = nullptr;  // owned by the scene's PhysicsWorld

    // The values its shape is built from (its kind first), appended: a change rebuilds it.
    virtual void AppendShapeValues(std::vector<float>& out) const = 0;

protected:
    // The surface in the collider's own frame (object space before the object's scale).
    virtual void AppendLocalTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const = 0;
};

}  // namespace kokoro
