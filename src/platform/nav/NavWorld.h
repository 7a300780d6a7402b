// The navigation of one scene: the mesh built (or read from the cache) when the scene loads,
// and the crowd that moves every NavMeshAgent after each frame's Update.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace kokoro {

class NavMeshAgent;
class Scene;

// How the mesh is cut from the geometry: voxel size and the size of the character it is made
// for (erosion from walls, step height, steepest walkable slope).
struct NavBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;  // degrees
    float regionMinSize = 8.f;   // cells across
    float regionMergeSize = 20.f;
    float edgeMaxLen = 12.f;           // units
    float edgeMaxError = 1.3f;         // cells
    float detailSampleDist = 6.f;      // cells
    float detailSampleMaxError = 1.f;  // cell heights
};

// Triangles in world space, in parts: each part is one collider's closed surface (its inside
// is solid, so nothing is walkable within it), floor (walkable) or obstacle.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;       // three per triangle
    std::vector<uint8_t> walkable;  // one per triangle: 1 floor, 0 obstacle
    std::vector<int> partStarts;    // the first triangle of each part

    void Append(const std::vector<Vector3>& verts, const std::vector<int>& tris, bool isWalkable);
    size_t triangleCount() const { return indices.size() / 3; }
};

// How the crowd saw an agent at the last move: the others she steers round, how far she looked
// for them, and whether she is in a crowd (and so looks next time only just past her nearest few).
struct NavCrowding {
    int neighbours = 0;
    float reach = 0;
    bool crowded = false;
};

class NavWorld : public System {
public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;

    // Set before the scene loads to change how its mesh is cut.
    NavBuildSettings settings;
    // Where built meshes are kept; empty means Paths::DataDir() + "/navcache/".
    std::string cacheDir;

    void SceneLoaded(Scene& scene) override;
    void MoveAgents(float dt) override;

    // The static colliders under the scene's NavStatic markers.
    NavGeometry GatherGeometry() const;
    // Builds the mesh from the geometry, or reads it from the cache when the same geometry and
    // settings were built before. False (and a logged line) when no mesh could be made.
    bool Build(const NavGeometry& geometry);

    bool hasMesh() const;
    // Whether the last Build read the cache instead of cutting the mesh.
    bool loadedFromCache() const { return loadedFromCache_; }
    // The cache key of the last Build: the geometry and the settings.
    uint64_t buildHash() const { return buildHash_; }
    std::string CachePath(uint64_t hash) const;
    static uint64_t HashOf(const NavGeometry& geometry, const NavBuildSettings& settings);

    // The point of the mesh nearest to `p` within `maxDistance`; false when there is none.
    bool SamplePosition(Vector3 p, float maxDistance, Vector3& hit) const;
    // Walks the mesh in a straight line from the point of it nearest to `from` toward `to`:
    // `hit` is `to`, or where a wall or the mesh's edge stops the line first (on the mesh, at
    // the surface's height). False when no mesh lies near `from`.
    bool Raycast(Vector3 from, Vector3 to, Vector3& hit) const;
    // Height of the walked surface under a point of the mesh (the colliders' own triangles,
    // not the mesh's approximation of them).
    float GroundHeight(Vector3 onMesh) const;

    // Agents join as they are attached; called by NavMeshAgent.
    void Add(NavMeshAgent& agent);
    size_t agentCount() const;
    NavCrowding Crowding(const NavMeshAgent& agent) const;

private:
    struct Impl;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    bool loadedFromCache_ = false;
    uint64_t buildHash_ = 0;
    bool built_ = false;
};

}  // namespace kokoro
