// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace kokoro {

class GameObject;

class Transform {
public:
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    GameObject& gameObject() const { return *go_; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Turns the object so that its forward points at the target; a target at the object's own
    // position keeps the rotation.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    // The same turn from the way to the target (target minus position) already worked out.
    void LookAlong(Vector3 way, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 euler);  // in local space
    void Translate(Vector3 v);   // in world space

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    Transform* parent() const { return parent_; }
    // Moves the object under a new parent (or to the root with nullptr). With worldPositionStays
    // the object keeps its place in the world; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    // A descendant by a relative path of names ("Rig/Head").
    Transform* Find(std::string_view path) const;
    // The nearest descendant of that name at any depth (breadth first, so a bone near the top
    // wins over a same-named object deep in a prop); destroyed objects are skipped.
    Transform* FindDescendant(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Scene;
    // The world placement, kept with the local values and the parent's placement it was made
    // from and made again when either has changed since: a query walks the parents once,
    // comparing, instead of composing every parent's placement for every parent.
    struct World {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    const World& world() const;
    mutable World world_;
    mutable uint32_t madeFrom_[10] = {};  // the local values' bits
    mutable const Transform* madeFromParent_ = nullptr;
    mutable uint64_t madeFromParentVersion_ = 0;
    mutable uint64_t version_ = 0;  // unique to each placement made; 0 before the first

    GameObject* go_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace kokoro
