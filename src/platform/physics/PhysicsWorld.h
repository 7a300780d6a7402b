// The scene's physics: one Bullet world per scene (Scene::GetSystem<PhysicsWorld>()), the fixed
// step, trigger reports, ray casts and the character controller's sweeps.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace kokoro {

class Scene;
class Collider;
class Rigidbody;
class Joint;
class CharacterController;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's attached body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

// Bit masks of layer numbers, from the active scene's layer table.
struct LayerMask {
    static constexpr int Everything = ~0;
    // The mask of the named layers; an unknown name adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name);
};

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // Each fixed step: bodies and colliders take their objects' transforms and switches, the
    // world steps, simulated bodies write their objects back, then every trigger tells its
    // object's components about each live collider inside it (OnTriggerStay).
    void FixedStep(float dt) override;

    // The nearest non-trigger live collider on a layer of `layerMask` within maxDistance.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit);

    // A ball of `radius` swept from origin along direction (SphereCast.cpp). SphereCastAll
    // gives every collider met, nearest first, once each; SphereCast the nearest that `stops`
    // accepts (any, when empty). A ball that starts against a surface and moves away from it
    // does not meet it.
    int SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                      std::vector<RaycastHit>& hits);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                    const std::function<bool(const Collider&)>& stops = {});
    // How far the nearest counted non-trigger surface is from `center`, up to `reach` (0 inside).
    float NearestSurface(Vector3 center, float reach, int layerMask,
                         const std::function<bool(const Collider&)>& counts = {});

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // Called by the components: joining (from OnAttached) and the controller's move.
    void Add(Collider& c);
    void Add(Rigidbody& r);
    void Add(Joint& j);
    void Move(CharacterController& cc, Vector3 motion);

    Scene& scene() const { return scene_; }

    // Puts components that joined since the last step into the world, so that a query made
    // before that step already meets them.
    void SyncNewcomers();

    struct Impl;

private:
    Scene& scene_;
    Vector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

// The physics queries of the active scene.
struct Physics {
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::Everything);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::Everything);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit& hit, const std::function<bool(const Collider&)>& stops = {});
    static int SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                             std::vector<RaycastHit>& hits);
    static float NearestSurface(Vector3 center, float reach, int layerMask,
                                const std::function<bool(const Collider&)>& counts = {});
};

}  // namespace kokoro
