// Scene objects: activation, destruction and their components.
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace kokoro {

// Carries changes to an object's tag, components and active state through to its scene. Activation
// and destruction walk down the transform tree, while Path climbs it; the constructor sets the
// back link from the transform that these walks follow. New components go to the scene through
// Register, and newly active ones through WakeIfDue.
GameObject::GameObject(Scene& scene, std::string n, int id) : name(std::move(n)), scene_(&scene), id_(id) {
    transform_.go_ = this;
}

GameObject::~GameObject() = default;

Tag& Tag::operator=(std::string_view t) {
    if (value_ == t) return *this;
    std::string old = std::move(value_);
    value_ = std::string(t);
    go_->scene().Retag(*go_, old);
    return *this;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c, uint32_t hookMask) {
    c->go_ = this;
    c->hooks_ = hookMask;
    Component& ref = *c;
    components_.push_back(std::move(c));
    Switch::Changed();
    // A remembered null for this type would otherwise keep hiding the new component from
    // GetComponent.
    found_.clear();
    ref.OnAttached();
    scene_->Register(ref);
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActive(transform_.parent() ? transform_.parent()->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    bool changed = now != activeInHierarchy_;
    // Set before anything wakes, so an Awake that asks sees the object as active.
    activeInHierarchy_ = now;
    if (changed && now && scene_->activated())
        for (auto& c : components_) scene_->WakeIfDue(*c);
    // An inactive parent forces its children inactive but leaves their own activeSelf_ alone, so
    // they return to their former state with it.
    for (Transform* child : transform_.children()) child->go_->RefreshActive(now);
}

void GameObject::Destroy() {
    if (destroyed_) return;
    // Children go first, so their OnDestroy runs before the parent's.
    for (Transform* child : transform_.children()) child->go_->Destroy();
    for (auto& c : components_)
        if (c->awoken_ && (c->hooks_ & kHookDestroy)) scene_->Invoke(*c, kHookDestroy, [&] { c->OnDestroy(); });
    destroyed_ = true;
    activeInHierarchy_ = false;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

Transform& Component::transform() const { return go_->transform(); }
Scene& Component::scene() const { return go_->scene(); }
bool Component::isActiveAndEnabled() const { return enabled && go_->activeInHierarchy(); }
void Component::StartRoutine(Routine r) { go_->scene().StartRoutine(*this, std::move(r)); }

}  // namespace kokoro
