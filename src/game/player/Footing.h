// Where a character may be put down: on solid ground, with room for her capsule, and (when she
// steps there from somewhere) with no wall between. The bicycle asks it before it lets her off,
// and the fall guard before it takes a place as one to bring her back to.
#pragma once

#include <functional>

#include "platform/core/Math.h"

namespace kokoro {

class CharacterController;
class Collider;
class GameObject;

// Which colliders a question takes into account: every live solid one but those of the objects
// it leaves out (and their children), e.g. her own and the bicycle she climbs off.
using Counts = std::function<bool(const Collider&)>;
Counts AllBut(const GameObject* a, const GameObject* b = nullptr);

// The ground under `point`: a surface no steeper than about 45 degrees, from
// `climb` above it down to `drop` below it; its point in `ground`.
bool GroundUnder(Vector3 point, float climb, float drop, const Counts& counts, Vector3& ground);
// Whether `cc`'s capsule, its feet at `feet`, touches nothing `counts` takes (the ground it
// stands on aside).
bool CapsuleFits(const CharacterController& cc, Vector3 feet, const Counts& counts);
// Whether a ball of `radius` passes from `from` to `to` without meeting anything `counts` takes.
bool ClearWay(Vector3 from, Vector3 to, float radius, const Counts& counts);

}  // namespace kokoro
