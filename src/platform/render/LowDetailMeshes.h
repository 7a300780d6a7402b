// Coarser versions of the round primitives for what is small on screen and for the shadow
// map: software GL spends most of a frame on vertices, and a 20-pixel arm needs few.
#pragma once

namespace kokoro {

struct Mesh;
struct SkinnedMesh;

// The coarse twin of a round primitive (capsule, sphere, cylinder); other meshes come back as
// they are.
const Mesh* LowDetail(const Mesh* full);

// A finer copy of a mesh, each triangle cut into 16 of the same shape: a surface lit per vertex
// (on a software rasterizer) that spans many metres still gets its fog and rim from near
// points, not only from its far corners.
const Mesh* FineDetail(const Mesh* full);

// A coarse copy of a character's mesh that casts her shadow in its place: the skin's vertices
// merged within cells of `kCasterCell` (a shadow-map texel or so) and never across bones, so a
// limb that swings keeps its own outline. Made once per mesh.
constexpr float kCasterCell = 0.07f;
const SkinnedMesh* ShadowCaster(const SkinnedMesh* full);

// A coarse copy of a character's mesh drawn in its place while she is small on screen: merged
// like the shadow caster but within smaller cells, never across colours (her eyes, mouth and
// collar stay where they are), each merged vertex lit by the mean of its cell's normals. Made
// once per mesh.
constexpr float kDistantCell = 0.04f;
const SkinnedMesh* DistantCopy(const SkinnedMesh* full);

}  // namespace kokoro
