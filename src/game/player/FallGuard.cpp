// The fall guard.
#include "game/player/FallGuard.h"

#include <cmath>

#include "game/player/Footing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {
namespace {
// Standing means the scenery is right under the feet: a step down is still standing, a seat or
// a saddle above the floor is not.
constexpr float kAbove = 0.1f, kBelow = 0.3f, kAround = 0.15f;

bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

// Until it has stood anywhere, the place it started from is the one to come back to.
void FallGuard::Start() { lastFooting = transform().position(); }

void FallGuard::LateUpdate() {
    Vector3 p = transform().position();
    if (Finite(p) && p.y >= lastFooting.y - Depth) {
        Counts others = AllBut(&gameObject());
        // People stand still often enough to look like scenery: they never are.
        int people = LayerMask::NameToLayer("Student");
        Counts scenery = [&others, people](const Collider& c) {
            return c.isStatic() && c.gameObject().layer != people && others(c);
        };
        // Under her middle and half a stride's width round it, so that a place at the very
        // edge of a floor, which she would slide off again, is not taken.
        Vector3 ground;
        for (Vector3 off : {Vector3{}, Vector3{kAround, 0, 0}, Vector3{-kAround, 0, 0}, Vector3{0, 0, kAround},
                            Vector3{0, 0, -kAround}})
            if (!GroundUnder(p + off, kAbove, kBelow, scenery, ground)) return;
        lastFooting = p;
        return;
    }
    transform().SetPosition(lastFooting);
    Log::Warn(gameObject().name + " fell out of the world and is put back where it last stood");
}

void FallGuard::Describe(Schema<FallGuard>& s) {
    s.Field("Depth", &FallGuard::Depth).Field("lastFooting", &FallGuard::lastFooting);
}

}  // namespace kokoro
