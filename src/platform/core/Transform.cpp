// World placement from the local values up the hierarchy.
#include "platform/core/Transform.h"

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"

namespace kokoro {

namespace {
// Works out world placements on demand from the local values and the chain of parents, and keeps
// each result until its inputs change. The setters work the other way: they turn a world value
// into a local one through the parent and leave the kept placement alone, as the next query
// notices the difference. Each placement made takes the next number from this counter, and a child
// remembers its parent's number, so a change high in the hierarchy reaches descendants when they
// are next queried.
uint64_t gPlacementVersion = 0;

// The local values a placement was made from, bit for bit: compared word by word, inline and
// straight from the fields, since every position or rotation query of every object up the
// hierarchy asks it.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
void BitsOf(const Vector3& p, const Quaternion& r, const Vector3& s, uint32_t (&out)[10]) {
    out[0] = Bits(p.x), out[1] = Bits(p.y), out[2] = Bits(p.z);
    out[3] = Bits(r.x), out[4] = Bits(r.y), out[5] = Bits(r.z), out[6] = Bits(r.w);
    out[7] = Bits(s.x), out[8] = Bits(s.y), out[9] = Bits(s.z);
}
// XOR leaves zero only for identical bits, and OR gathers any difference. A NaN therefore matches
// itself, while 0 and -0 count as different, which merely costs a remake.
bool Same(const Vector3& p, const Quaternion& r, const Vector3& s, const uint32_t (&b)[10]) {
    uint32_t d = (Bits(p.x) ^ b[0]) | (Bits(p.y) ^ b[1]) | (Bits(p.z) ^ b[2]);
    d |= (Bits(r.x) ^ b[3]) | (Bits(r.y) ^ b[4]) | (Bits(r.z) ^ b[5]) | (Bits(r.w) ^ b[6]);
    d |= (Bits(s.x) ^ b[7]) | (Bits(s.y) ^ b[8]) | (Bits(s.z) ^ b[9]);
    return d == 0;
}
}  // namespace

const Transform::World& Transform::world() const {
    // Must run before the parent's version_ is read, since this call may remake the parent's
    // placement and renumber it. If the parent goes from 7 to 12, a child made from 7 no longer
    // matches and is made again.
    const World* up = parent_ ? &parent_->world() : nullptr;
    const uint64_t upVersion = parent_ ? parent_->version_ : 0;
    if (version_ != 0 && madeFromParent_ == parent_ && madeFromParentVersion_ == upVersion &&
        Same(localPosition, localRotation, localScale, madeFrom_))
        return world_;
    if (!up) {
        world_ = {localPosition, localRotation, localScale};
    } else {
        // Scale, then rotation, then offset: under an unrotated parent at x = 10 with scale 2, a
        // local x of 3 lands at 16.
        world_.position = up->position + up->rotation * Vector3::Scale(up->scale, localPosition);
        world_.rotation = up->rotation * localRotation;
        world_.scale = Vector3::Scale(up->scale, localScale);
    }
    BitsOf(localPosition, localRotation, localScale, madeFrom_);
    madeFromParent_ = parent_;
    madeFromParentVersion_ = upVersion;
    version_ = ++gPlacementVersion;
    return world_;
}

Vector3 Transform::position() const { return world().position; }

void Transform::SetPosition(Vector3 p) { localPosition = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return world().rotation; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent_ ? (parent_->rotation().Inverse() * q).normalized() : q.normalized();
}

Vector3 Transform::lossyScale() const { return world().scale; }

Vector3 Transform::TransformPoint(Vector3 p) const {
    const World& w = world();
    return w.position + w.rotation * Vector3::Scale(w.scale, p);
}

// Undoes TransformPoint in reverse order: with position 10, scale 2 and no rotation, 16 becomes
// (16 - 10) / 2 = 3. An axis with zero scale gives 0 instead of dividing.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 s = lossyScale();
    Vector3 l = rotation().Inverse() * (p - position());
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(l.x, s.x), div(l.y, s.y), div(l.z, s.z)};
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) { LookAlong(target - position(), worldUp); }

void Transform::LookAlong(Vector3 way, Vector3 worldUp) {
    // Compares the squared length, so a way shorter than about 0.00001 has no usable direction and
    // changes nothing.
    if (way.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(way, worldUp));
}

void Transform::Rotate(Vector3 euler) { localRotation = (localRotation * Quaternion::Euler(euler)).normalized(); }

void Transform::Translate(Vector3 v) { localPosition += parent_ ? parent_->InverseTransformDirection(v) : v; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent below this object would close a loop, and world() and IsChildOf would then never
    // reach a root.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Read before parent_ changes; afterwards the same calls would answer for the new parent.
    Vector3 p = position();
    Quaternion r = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
    }
    // An object at the root has no parent to switch it off, hence true.
    go_->RefreshActive(parent_ ? parent_->go_->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

// Takes the first child of each name and does not go back to try a namesake. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->go_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::FindDescendant(std::string_view name) const {
    std::vector<const Transform*> level{this};
    while (!level.empty()) {
        std::vector<const Transform*> next;
        for (const Transform* t : level)
            for (Transform* c : t->children_) {
                if (c->go_->name == name && !c->go_->destroyed()) return c;
                // A destroyed match is not returned, yet its children are still searched.
                next.push_back(c);
            }
        level.swap(next);
    }
    return nullptr;
}

// Starts at this transform itself, so it is also true for other == *this.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace kokoro
