// Reading and writing the cached navigation meshes.
#include "platform/nav/NavCache.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

namespace kokoro::nav {

namespace {

constexpr uint32_t kCacheMagic = 0x564e4b4b;  // "KKNV"
constexpr uint32_t kCacheVersion = 1;
// The largest file taken for a mesh: a school's is well under a megabyte.
constexpr uint64_t kMaxCacheFile = 64ull << 20;
// Bumped whenever the builder changes what it makes of the same geometry.
constexpr uint64_t kBuilderVersion = 1;

struct CacheHeader {
    uint32_t magic;
    uint32_t version;
    uint64_t hash;
    uint64_t size;
    uint64_t checksum;
};

uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string SafeName(const std::string& s) {
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "scene" : out;
}

}  // namespace

uint64_t Checksum(const uint8_t* data, size_t size) { return Fnv(data, size); }

uint64_t HashOf(const NavGeometry& g, const NavBuildSettings& s) {
    uint64_t h = Fnv(&kBuilderVersion, sizeof kBuilderVersion);
    h = Fnv(&s, sizeof s, h);
    uint64_t counts[2] = {g.vertices.size(), g.indices.size()};
    h = Fnv(counts, sizeof counts, h);
    if (!g.vertices.empty()) h = Fnv(g.vertices.data(), g.vertices.size() * sizeof(Vector3), h);
    if (!g.indices.empty()) h = Fnv(g.indices.data(), g.indices.size() * sizeof(int), h);
    if (!g.walkable.empty()) h = Fnv(g.walkable.data(), g.walkable.size(), h);
    if (!g.partStarts.empty()) h = Fnv(g.partStarts.data(), g.partStarts.size() * sizeof(int), h);
    return h;
}

std::string CachePath(const std::string& cacheDir, const std::string& sceneName, uint64_t hash) {
    std::string dir = cacheDir.empty() ? Paths::DataDir() + "/navcache/" : cacheDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return dir + SafeName(sceneName) + "-" + hex + ".nav";
}

bool CheckTile(const uint8_t* data, size_t size, std::string& why) {
    // Detour trusts its data: a count, an index or a bound that does not add up is read past
    // the end of an array in adding the tile or in the first query. So everything it will
    // index is checked here, against the data's real length.
    auto fail = [&why](const std::string& w) {
        why = w;
        return false;
    };
    if (size < sizeof(dtMeshHeader)) return fail("a tile shorter than its header");
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return fail("a tile of another format");
    // One tile per scene, at the grid's origin, as the builder makes it.
    if (h.x != 0 || h.y != 0 || h.layer != 0) return fail("a tile out of its place");
    const int counts[] = {h.polyCount,      h.vertCount,   h.maxLinkCount,    h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
    for (int c : counts)
        if (c < 0) return fail("a negative count");
    if (h.polyCount == 0 || h.vertCount < 3) return fail("no polygons");
    // Polygon references keep 22 bits for the polygon in a one-tile mesh; vertex indices are 16.
    if (h.polyCount > (1 << 22) || h.vertCount > 0xffff) return fail("more polygons or vertices than a tile holds");
    // Places far beyond any scene would overflow the grids that queries and crowds cut them into.
    constexpr float kFar = 1e7f;
    auto near = [&](const float* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(v[i]) || std::fabs(v[i]) > kFar) return false;
        return true;
    };
    if (!near(h.bmin, 3) || !near(h.bmax, 3) || !(h.bmax[0] > h.bmin[0]) || !(h.bmax[2] > h.bmin[2]) ||
        !(h.bmax[1] >= h.bmin[1]))
        return fail("bounds that are not a box");
    const float agent[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!near(agent, 3) || h.walkableHeight < 0 || h.walkableRadius < 0 || h.walkableClimb < 0)
        return fail("an agent size that is not a size");

    // The layout Detour reads, in its order; all of it must fill the data exactly.
    auto part = [](uint64_t bytes) { return (bytes + 3) & ~uint64_t(3); };
    const uint64_t sizes[] = {part(sizeof(dtMeshHeader)),
                              part(sizeof(float) * 3 * uint64_t(h.vertCount)),
                              part(sizeof(dtPoly) * uint64_t(h.polyCount)),
                              part(sizeof(dtLink) * uint64_t(h.maxLinkCount)),
                              part(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount)),
                              part(sizeof(float) * 3 * uint64_t(h.detailVertCount)),
                              part(4 * uint64_t(h.detailTriCount)),
                              part(sizeof(dtBVNode) * uint64_t(h.bvNodeCount)),
                              part(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount))};
    uint64_t offsets[9], total = 0;
    for (int i = 0; i < 9; ++i) offsets[i] = total, total += sizes[i];
    if (total != size) return fail("counts that do not add up to the tile's size");
    // Copies, since the data need not be aligned for the structs inside it.
    auto read = [&](int section, uint64_t index, auto& out) {
        std::memcpy(&out, data + offsets[section] + index * sizeof out, sizeof out);
    };

    for (int i = 0; i < h.vertCount; ++i) {
        float v[3];
        read(1, uint64_t(i), v);
        if (!near(v, 3)) return fail("a vertex far outside the scene");
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        float v[3];
        read(5, uint64_t(i), v);
        if (!near(v, 3)) return fail("a detail vertex far outside the scene");
    }
    if (h.offMeshBase > h.polyCount || h.offMeshConCount > h.polyCount - h.offMeshBase)
        return fail("off-mesh connections beyond the polygons");
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        read(2, uint64_t(i), p);
        const bool link = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (p.getType() > DT_POLYTYPE_OFFMESH_CONNECTION || link != (i >= h.offMeshBase))
            return fail("a polygon of an unknown kind");
        if (link ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return fail("a polygon with a wrong number of corners");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return fail("a polygon corner beyond the vertices");
            // An inner neighbour is a polygon index plus one; an outer one names a side of the tile.
            if (!(p.neis[j] & DT_EXT_LINK) && p.neis[j] > h.polyCount) return fail("a neighbour beyond the polygons");
        }
        if (link) continue;
        // Every floor polygon has its height detail: triangles over its corners and its own points.
        if (i >= h.detailMeshCount) return fail("a polygon without its height detail");
        dtPolyDetail d;
        read(4, uint64_t(i), d);
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount) || d.triCount == 0)
            return fail("height detail beyond its arrays");
        // The nearest point of a polygon off its surface is taken on the detail's outline edges,
        // and Detour assumes it finds one.
        bool outlined = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            unsigned char tri[4];
            read(6, uint64_t(d.triBase) + t, tri);
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount) return fail("a height triangle beyond its points");
            constexpr unsigned char kAnyOutlineEdge = 0x15;  // the boundary bit of each edge's two
            outlined = outlined || (tri[3] & kAnyOutlineEdge) != 0;
        }
        if (!outlined) return fail("height detail without an outline");
    }
    if (h.bvNodeCount > 0) {
        // Queries quantise a box into the tree's 16-bit grid and step through it by escape offsets.
        const float q = h.bvQuantFactor;
        if (!std::isfinite(q) || !(q > 0) || (h.bmax[0] - h.bmin[0]) * q > 65535.f ||
            (h.bmax[1] - h.bmin[1]) * q > 65535.f || (h.bmax[2] - h.bmin[2]) * q > 65535.f)
            return fail("a bounding-volume tree of the wrong scale");
        for (int i = 0; i < h.bvNodeCount; ++i) {
            dtBVNode n;
            read(7, uint64_t(i), n);
            if (n.i >= 0 ? n.i >= h.polyCount : int64_t(-int64_t(n.i)) > int64_t(h.bvNodeCount - i))
                return fail("a bounding-volume node beyond its arrays");
        }
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        dtOffMeshConnection c;
        read(8, uint64_t(i), c);
        if (!near(c.pos, 6) || !std::isfinite(c.rad) || c.rad < 0 || c.rad > kFar || c.poly != h.offMeshBase + i)
            return fail("an off-mesh connection out of place");
    }
    return true;
}

bool ParseCache(const uint8_t* bytes, size_t n, uint64_t hash, std::vector<uint8_t>& data, std::string& why) {
    CacheHeader h{};
    if (n < sizeof h) {
        why = "unreadable header";
        return false;
    }
    std::memcpy(&h, bytes, sizeof h);
    if (h.magic != kCacheMagic || h.version != kCacheVersion || h.hash != hash) {
        why = "unreadable header";
        return false;
    }
    if (h.size != n - sizeof h) {
        why = "a length other than its header says";
        return false;
    }
    if (Fnv(bytes + sizeof h, size_t(h.size)) != h.checksum) {
        why = "damaged contents";
        return false;
    }
    if (!CheckTile(bytes + sizeof h, size_t(h.size), why)) return false;
    data.assign(bytes + sizeof h, bytes + n);
    return true;
}

bool ReadCache(const std::string& path, uint64_t hash, std::vector<uint8_t>& data, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    if (size > kMaxCacheFile) {
        why = "a size beyond any mesh";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        why = "unreadable contents";
        return false;
    }
    return ParseCache(bytes.data(), bytes.size(), hash, data, why);
}

bool WriteCache(const std::string& path, const std::string& sceneName, uint64_t hash, const std::vector<uint8_t>& data,
                std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    fs::create_directories(dir, ec);
    CacheHeader h{kCacheMagic, kCacheVersion, hash, data.size(), Fnv(data.data(), data.size())};
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (!AtomicFile::Write(path, bytes, error)) return false;
    const std::string prefix = SafeName(sceneName) + "-";
    const std::string own = fs::path(path).filename().string();
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name != own && name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 16 + 4 &&
            name.ends_with(".nav"))
            fs::remove(e.path(), ec);
    }
    return true;
}

}  // namespace kokoro::nav
