// Coarser versions of the round primitives for what is small on screen and for the shadow
// map: software GL spends most of a frame on vertices, and a 20-pixel arm needs few.
#pragma once

namespace kokoro {

struct Mesh;

// The coarse twin of a round primitive (capsule, sphere, cylinder); other meshes come back as
// they are.
const Mesh* LowDetail(const Mesh* full);

}  // namespace kokoro
