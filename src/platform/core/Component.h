// The base of every game and engine component: an enabled flag and the frame's hooks.
#pragma once

#include "platform/core/Switch.h"

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/Routine.h"

namespace kokoro {

class GameObject;
class Transform;
class Scene;
class Collider;
struct ControllerColliderHit;

// The hooks a component type overrides, worked out once per type when it is added.
enum HookBits : uint32_t {
    kHookAwake = 1u << 0,
    kHookStart = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookTriggerStay = 1u << 3,
    kHookControllerHit = 1u << 4,
    kHookUpdate = 1u << 5,
    kHookLateUpdate = 1u << 6,
    kHookDestroy = 1u << 7,
};
// The hooks that wait for Start: a component with none of them is never started.
constexpr uint32_t kFrameHooks = kHookStart | kHookFixedUpdate | kHookUpdate | kHookLateUpdate;

class Component {
public:
    virtual ~Component() = default;

    Switch enabled = true;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;
    Scene& scene() const;
    bool isActiveAndEnabled() const;
    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait, then hands it to the scene's loop.
    void StartRoutine(Routine r);

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnControllerColliderHit(ControllerColliderHit&) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Engine-side: called once when the component joins its object, before any hook, so that
    // services (physics, navigation, animation) can list it whether or not it is active.
    virtual void OnAttached() {}

    uint32_t hooks() const { return hooks_; }
    bool awoken() const { return awoken_; }
    // Whether Start has run; never, for a component without Start, Update, FixedUpdate or
    // LateUpdate.
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* go_ = nullptr;
    uint32_t hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
};

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), decltype(&Component::Awake)>) m |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        m |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnControllerColliderHit), decltype(&Component::OnControllerColliderHit)>)
        m |= kHookControllerHit;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), decltype(&Component::OnDestroy)>) m |= kHookDestroy;
    return m;
}

}  // namespace kokoro
