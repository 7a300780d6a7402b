// Places to stand.
#include "game/player/Footing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {
namespace {
// Steeper than this is a wall or a slope she would slide off, not ground (about 45 degrees).
constexpr float kFloorNormalY = 0.7f;
// The ground probe is a thin ball, so a crack between two floor boxes is not a hole.
constexpr float kProbeRadius = 0.05f;
// Room kept between her capsule and anything around it, and her lift off the ground while tested.
constexpr float kRoom = 0.02f;
constexpr float kLift = 0.05f;
}  // namespace

Counts AllBut(const GameObject* a, const GameObject* b) {
    return [a, b](const Collider& c) {
        const Transform& t = c.gameObject().transform();
        if (a && t.IsChildOf(a->transform())) return false;
        if (b && t.IsChildOf(b->transform())) return false;
        return true;
    };
}

bool GroundUnder(Vector3 point, float climb, float drop, const Counts& counts, Vector3& ground) {
    // The ball starts a little above the highest ground taken, so a surface just over that
    // height is met (and refused) rather than started inside.
    Vector3 from = point + Vector3::up() * (climb + 2 * kProbeRadius);
    RaycastHit hit;
    if (!Physics::SphereCast(from, kProbeRadius, Vector3::down(), climb + drop + kProbeRadius, LayerMask::Everything,
                             hit, counts))
        return false;
    float y = from.y - hit.distance - kProbeRadius;
    if (hit.normal.y < kFloorNormalY || y > point.y + climb || y < point.y - drop) return false;
    ground = {point.x, y, point.z};
    return true;
}

bool CapsuleFits(const CharacterController& cc, Vector3 feet, const Counts& counts) {
    float r = cc.radius, h = std::max(cc.height, 2 * r);
    // Ball centres along her upright capsule, no more than a radius apart.
    float low = cc.center.y - h / 2 + r + kLift, high = cc.center.y + h / 2 - r;
    int n = std::max(1, int(std::ceil((high - low) / r)));
    for (int i = 0; i <= n; ++i) {
        Vector3 c = feet + Vector3{cc.center.x, low + (high - low) * float(i) / float(n), cc.center.z};
        if (Physics::NearestSurface(c, r + kRoom, LayerMask::Everything, counts) < r + kRoom) return false;
    }
    return true;
}

bool ClearWay(Vector3 from, Vector3 to, float radius, const Counts& counts) {
    Vector3 way = to - from;
    float length = way.magnitude();
    if (length < 1e-4f) return true;
    RaycastHit hit;
    return !Physics::SphereCast(from, radius, way / length, length, LayerMask::Everything, hit, counts);
}

}  // namespace kokoro
