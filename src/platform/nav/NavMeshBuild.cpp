// The mesh cutting, on Recast, packed for Detour.
#include "platform/nav/NavMeshBuild.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace kokoro::nav {

namespace {
// Turns marked triangles into one packed Detour tile. BuildNavMeshData converts sizes in world
// units to voxel counts, rasterises the triangles, has FillSolids close and block the obstacles,
// then takes the result through Recast's compact field, regions, contours, polygons and height
// detail. The deleter types tie each Recast object to a unique_ptr, so an early return at any
// stage frees what exists so far. A failing stage ends the build with its reason in the error
// string.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Any non-zero bit would do for Detour's default filter, which includes all sixteen flags.
constexpr unsigned short kWalkFlag = 1;

// Voxelising only marks a collider's surface, leaving a box hollow: its inside would hold a
// walkable island at floor level under the obstacle. So each part (a collider, convex) is
// filled from its lowest to its highest voxel in every column it covers, and then every
// surface ending within an obstacle's height there (its top, the floor under it) is made
// unwalkable, whatever the voxel merging made of it.
bool FillSolids(rcContext& ctx, const NavGeometry& g, const rcConfig& cfg, rcHeightfield& hf) {
    const size_t ntris = g.triangleCount();
    std::vector<int> local;
    std::vector<unsigned char> areas;
    struct Column {
        int x, z;
        unsigned smin, smax;
    };
    // Collected over all parts and applied after the loop, since a later part's span can still
    // merge with spans in the same column and change their tops or areas.
    std::vector<Column> blocked;
    for (size_t p = 0; p < g.partStarts.size(); ++p) {
        size_t first = size_t(g.partStarts[p]);
        // A part runs up to the next one's start, the last to the end: starts {0, 12} with 14
        // triangles give 0 to 11 and 12 to 13.
        size_t last = p + 1 < g.partStarts.size() ? size_t(g.partStarts[p + 1]) : ntris;
        if (last <= first) continue;
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (size_t i = first * 3; i < last * 3; ++i) {
            const Vector3& v = g.vertices[size_t(g.indices[i])];
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
        // A small heightfield over the part, on the same voxel grid as the scene's.
        int x0 = std::max(0, int(std::floor((lo[0] - cfg.bmin[0]) / cfg.cs)) - 1);
        int z0 = std::max(0, int(std::floor((lo[2] - cfg.bmin[2]) / cfg.cs)) - 1);
        int x1 = std::min(cfg.width - 1, int(std::ceil((hi[0] - cfg.bmin[0]) / cfg.cs)) + 1);
        int z1 = std::min(cfg.height - 1, int(std::ceil((hi[2] - cfg.bmin[2]) / cfg.cs)) + 1);
        if (x1 < x0 || z1 < z0) continue;
        // A floor slab too thin to stand inside needs no filling (and floors are the big parts).
        if (g.walkable[first] && (hi[1] - lo[1]) < cfg.walkableHeight * cfg.ch) continue;
        // The corner lies a whole number of cells from the scene's, and the bottom is the scene's
        // own. So a voxel here maps to the scene by adding x0 and z0, and span heights carry over
        // unchanged.
        float bmin[3] = {cfg.bmin[0] + x0 * cfg.cs, cfg.bmin[1], cfg.bmin[2] + z0 * cfg.cs};
        float bmax[3] = {cfg.bmin[0] + (x1 + 1) * cfg.cs, cfg.bmax[1], cfg.bmin[2] + (z1 + 1) * cfg.cs};
        std::unique_ptr<rcHeightfield, HeightfieldFree> part(rcAllocHeightfield());
        if (!part || !rcCreateHeightfield(&ctx, *part, x1 - x0 + 1, z1 - z0 + 1, bmin, bmax, cfg.cs, cfg.ch))
            return false;
        // The indices still count from the start of the scene's vertices, so the whole vertex
        // array goes to the rasteriser with them.
        local.assign(g.indices.begin() + std::ptrdiff_t(first * 3), g.indices.begin() + std::ptrdiff_t(last * 3));
        areas.assign(last - first, RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, int(g.vertices.size()), local.data(), areas.data(),
                                  int(last - first), *part, 0))
            return false;
        for (int z = 0; z < part->height; ++z)
            for (int x = 0; x < part->width; ++x) {
                const rcSpan* s = part->spans[x + z * part->width];
                if (!s) continue;
                // Recast links a column's spans from the bottom up, so the first has the lowest
                // point. A hollow box with spans 0 to 1 and 9 to 10 becomes one span 0 to 10.
                unsigned smin = s->smin, smax = s->smax;
                for (; s; s = s->next) smax = std::max<unsigned>(smax, s->smax);
                // The null area does not by itself make a surface unwalkable: when merged spans
                // end at the same height, Recast keeps the larger area value, so a walkable one
                // survives. The blocked list settles those.
                if (!rcAddSpan(&ctx, hf, x + x0, z + z0, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA, 0))
                    return false;
                // The part's first triangle speaks for the whole part. A thick walkable part is
                // filled but not blocked.
                if (!g.walkable[first]) blocked.push_back({x + x0, z + z0, smin, smax});
            }
    }
    // Both ends count. For an obstacle from 5 to 15, a floor ending at 5 and the top at 15 lose
    // their area, while a shelf ending at 20 keeps its own.
    for (const Column& c : blocked)
        for (rcSpan* s = hf.spans[c.x + c.z * hf.width]; s; s = s->next)
            if (s->smax >= c.smin && s->smax <= c.smax) s->area = RC_NULL_AREA;
    return true;
}
}  // namespace

// The output is emptied first and filled only at the very end, so it stays empty on every failure.
// The geometry needs one walkable entry per triangle and indices within the vertices; neither is
// checked here.
bool BuildNavMeshData(const NavGeometry& g, const NavBuildSettings& s, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    const int nverts = int(g.vertices.size());
    const int ntris = int(g.triangleCount());
    if (nverts == 0 || ntris == 0) {
        error = "no geometry is marked for navigation";
        return false;
    }
    const float* verts = &g.vertices[0].x;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are packed floats");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With 0.2 cells, a height of 1.7 takes 9 voxels, a radius of 0.5
    // takes 3, and a climb of 0.5 gives 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as the side of a square in cells, while Recast wants an area: a size
    // of 8 becomes 64 cells.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    // Six is also the most corners a Detour polygon can hold.
    cfg.maxVertsPerPoly = 6;
    // Given in cells and passed on in world units: 6 at a cell size of 0.2 samples every 1.2
    // units. Below 0.9 the inner sampling is off.
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // The grid's size is a whole number of cells: bounds at infinity, or wider than a mesh
    // holds, would overflow it before the size check below could see it.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(cfg.bmin[k]) || !std::isfinite(cfg.bmax[k]) || !std::isfinite(cfg.bmax[k] - cfg.bmin[k])) {
            error = "the navigation geometry reaches beyond any finite place";
            return false;
        }
    // Written as a negation so that a cell size that is not a number is refused along with zero
    // and negative ones.
    if (!(cfg.cs > 0) || (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs > 65535.f ||
        (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs > 65535.f) {
        error = "the navigation geometry is too large for one mesh at this cell size";
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to the nearest cell, so a side under half a cell comes out as 0 and
    // is refused here too.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 65535 || cfg.height > 65535) {
        error = "the navigation geometry is too large for one mesh at this cell size";
        return false;
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the navigation voxels";
        return false;
    }

    // Floor triangles are walkable up to the slope limit, whichever way they wind; obstacles
    // never are, so their tops do not become islands.
    const float minUp = std::cos(cfg.walkableSlopeAngle * kDeg2Rad);
    // Triangles left at the null area are still rasterised: they take up space and limit headroom
    // without being ground.
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    for (int i = 0; i < ntris; ++i) {
        if (!g.walkable[size_t(i)]) continue;
        const Vector3& a = g.vertices[size_t(g.indices[size_t(i) * 3])];
        const Vector3& b = g.vertices[size_t(g.indices[size_t(i) * 3 + 1])];
        const Vector3& c = g.vertices[size_t(g.indices[size_t(i) * 3 + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        if (std::fabs(n.y) >= minUp) areas[size_t(i)] = RC_WALKABLE_AREA;
    }
    // FillSolids comes second because it clears areas on the surfaces this call has put into the
    // field.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, g.indices.data(), areas.data(), ntris, *hf, cfg.walkableClimb) ||
        !FillSolids(ctx, g, cfg, *hf)) {
        error = "the navigation geometry could not be voxelised";
        return false;
    }
    // This filter makes some unwalkable spans walkable, where they lie within a climb of walkable
    // ones below; the next two only take areas away. Run last, it could bring back spans they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "the navigation voxels could not be compacted";
        return false;
    }
    // The compact field holds its own copy of the open space, so the voxels can go before the
    // later stages allocate theirs.
    hf.reset();
    // Shrinking by the radius comes before the regions, so that a path for the agent's centre
    // keeps its body off the walls. The regions in turn are grown from the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable area could not be split into regions";
        return false;
    }
    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    // The compact field has to outlive this step, as the height detail below samples it again.
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the walkable outlines could not be traced";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the walkable polygons could not be built";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "the walkable surface heights could not be sampled";
        return false;
    }
    if (pmesh->npolys == 0) {
        error = "nothing in the navigation geometry is walkable";
        return false;
    }
    // Detour indexes vertices with 16 bits and keeps 0xffff back, so 65534 is the most that pass.
    if (pmesh->nverts >= 0xffff) {
        error = "the navigation mesh has too many vertices for one tile";
        return false;
    }
    // Polygons come out with no flags, which the default query filter refuses.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Zeroed fields matter: no off-mesh connections, and tile position and layer 0, which
    // CheckTile demands of a cached mesh.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes the agent's size in world units, so these come from the settings and not from
    // the voxel counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are stored as cell counts from this corner, so the bounds must be the
    // mesh's own.
    std::memcpy(p.bmin, pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, pmesh->bmax, sizeof(p.bmax));
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // Lets queries find the polygons near a point without testing every one in the tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "the navigation mesh could not be packed";
        return false;
    }
    // The buffer belongs to Detour's allocator, so it is copied out and released with dtFree; the
    // caller's vector owns its bytes.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace kokoro::nav
