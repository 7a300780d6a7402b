// A scene object: name, tag, layer, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace kokoro {

class Scene;
class GameObject;

// An object's tag: reads as a string, and assigning it keeps the scene's tag index current, so
// that finding objects by tag costs what it finds, not the whole scene.
class Tag {
public:
    Tag& operator=(std::string_view t);
    Tag& operator=(const Tag& o) { return *this = std::string_view(o.value_); }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    const std::string& str() const { return value_; }
    friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
    friend std::string operator+(const Tag& a, std::string_view b) { return a.value_ + std::string(b); }
    friend std::string operator+(std::string_view a, const Tag& b) { return std::string(a) + b.value_; }

private:
    friend class GameObject;
    explicit Tag(GameObject& go) : go_(&go) {}
    GameObject* go_;
    std::string value_ = "Untagged";
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name, int id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    Tag tag{*this};
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Vector3 Position() const { return transform_.position(); }
    Scene& scene() const { return *scene_; }
    int id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Marks the object gone: it leaves the active set and tag searches, its components get
    // OnDestroy. Memory is freed with the scene, so references never dangle.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c), HookMaskOf<T>());
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c, uint32_t hookMask);

    // The first component that is a T. Answers are remembered by type until a component is
    // added, so game code may look its neighbours up every frame for the cost of a short scan.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        T* hit = nullptr;
        for (auto& c : components_)
            if ((hit = dynamic_cast<T*>(c.get()))) break;
        found_.push_back({type, hit});
        return hit;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    void RefreshActive(bool parentActive);

    Scene* scene_;
    int id_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    struct Found {
        const std::type_info* type;
        void* component;  // already cast to the type asked for; null when there is none
    };
    mutable std::vector<Found> found_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}

}  // namespace kokoro
