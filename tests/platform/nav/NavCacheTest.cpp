// The navigation mesh cache: an unchanged scene loads its mesh from disk, a changed one (or a
// damaged file) builds it again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "NavTestWorld.h"
#include "platform/core/Log.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {
namespace {

using navtest::AddBox;
using navtest::Floor;

class NavCacheTest : public navtest::NavWorldTest {
protected:
    // Builds in a fresh scene, as a new load of the scene would.
    bool BuildFresh(const NavGeometry& g, const NavBuildSettings& s = {}) {
        Engine::Instance().Reset();
        Scene scene("School");
        auto& nav = scene.GetSystem<NavWorld>();
        nav.settings = s;
        EXPECT_TRUE(nav.Build(g));
        EXPECT_TRUE(nav.hasMesh());
        lastPath_ = nav.CachePath(nav.buildHash());
        return nav.loadedFromCache();
    }
    size_t CachedFiles() const {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir_ + "/navcache")) n += e.path().extension() == ".nav";
        return n;
    }
    std::string lastPath_;
};

TEST_F(NavCacheTest, UnchangedGeometryLoadsFromDiskAndChangesRebuild) {
    NavGeometry g = Floor(30, 20);
    AddBox(g, {3, 1, 2}, {2, 2, 2}, false);
    EXPECT_FALSE(BuildFresh(g)) << "first load builds";
    EXPECT_TRUE(std::filesystem::exists(lastPath_));
    EXPECT_TRUE(BuildFresh(g)) << "second load of the same scene reads the cache";

    NavGeometry moved = Floor(30, 20);
    AddBox(moved, {3.5f, 1, 2}, {2, 2, 2}, false);
    EXPECT_FALSE(BuildFresh(moved)) << "a moved obstacle rebuilds";
    EXPECT_EQ(CachedFiles(), 1u) << "the stale mesh of the scene is dropped";
    EXPECT_TRUE(BuildFresh(moved));

    NavGeometry retagged = moved;
    retagged.walkable.back() = 1;  // the obstacle's last face now counts as floor
    EXPECT_FALSE(BuildFresh(retagged));

    NavBuildSettings wider;
    wider.agentRadius = 0.5f;
    EXPECT_FALSE(BuildFresh(retagged, wider)) << "other build settings rebuild";
}

TEST_F(NavCacheTest, ADamagedCacheFileIsRebuilt) {
    NavGeometry g = Floor(10, 10);
    ASSERT_FALSE(BuildFresh(g));
    auto size = std::filesystem::file_size(lastPath_);
    {
        std::fstream f(lastPath_, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(size / 2));
        f.put('\x5a').put('\x5a').put('\x5a');
    }
    EXPECT_FALSE(BuildFresh(g)) << "damaged contents are not trusted";
    EXPECT_TRUE(BuildFresh(g)) << "and the rebuilt mesh is cached again";
    std::filesystem::resize_file(lastPath_, 10);
    EXPECT_FALSE(BuildFresh(g)) << "a truncated file is not trusted";
}

// A crafted cache file: its mesh altered and its checksum made right again, as someone would
// who knows the format. Fields are reached by their place in the packed mesh: the file's own
// header (32 bytes), then the mesh's header (25 four-byte fields, 100 bytes), its vertices
// (12 bytes each), polygons (32), links (12), detail meshes (12), detail vertices (12), detail
// triangles (4) and bounding-volume nodes (16).
class CraftedCache {
public:
    explicit CraftedCache(const std::string& path) : path_(path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    int32_t Field(int i) const { return Get<int32_t>(kMesh + 4 * size_t(i)); }
    template <class T>
    T Get(size_t at) const {
        T v;
        std::memcpy(&v, &bytes_[at], sizeof v);
        return v;
    }
    template <class T>
    void Set(size_t at, T v) {
        std::memcpy(&bytes_[at], &v, sizeof v);
    }
    void SetField(int i, int32_t v) { Set(kMesh + 4 * size_t(i), v); }
    void SetFloatField(int i, float v) { Set(kMesh + 4 * size_t(i), v); }
    enum { kPolys = 6, kVerts, kLinks, kDetailMeshes, kDetailVerts, kDetailTris, kBvNodes };
    size_t Poly(int i) const { return kMesh + 100 + 12 * size_t(Field(kVerts)) + 32 * size_t(i); }
    size_t DetailMesh(int i) const { return Poly(Field(kPolys)) + 12 * size_t(Field(kLinks)) + 12 * size_t(i); }
    size_t DetailTri(int i) const {
        return DetailMesh(Field(kDetailMeshes)) + 12 * size_t(Field(kDetailVerts)) + 4 * size_t(i);
    }
    size_t BvNode(int i) const { return DetailTri(Field(kDetailTris)) + 16 * size_t(i); }
    void Append(uint8_t b) { bytes_.push_back(b); }
    // Writes it back with the checksum of what it now holds (FNV-1a over the mesh).
    void Save() {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = kMesh; i < bytes_.size(); ++i) h = (h ^ bytes_[i]) * 1099511628211ull;
        Set<uint64_t>(24, h);
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
    }

private:
    static constexpr size_t kMesh = 32;
    std::string path_;
    std::vector<uint8_t> bytes_;
};

// Each alteration is tried at the last value the mesh can take and at the first it cannot: the
// first still loads from the cache, the second is a cache miss that builds again, logs one line
// and replaces the file, with no crash in adding the tile or in the queries that follow.
TEST_F(NavCacheTest, ACraftedCacheThatDoesNotAddUpIsRebuiltAtEachBound) {
    NavGeometry g = Floor(12, 12);
    AddBox(g, {2, 1, 2}, {2, 2, 2}, false);
    ASSERT_FALSE(BuildFresh(g));
    const CraftedCache pristine(lastPath_);
    const int polys = pristine.Field(CraftedCache::kPolys), verts = pristine.Field(CraftedCache::kVerts);
    ASSERT_GT(pristine.Field(CraftedCache::kBvNodes), 0);
    const uint32_t triBase = pristine.Get<uint32_t>(pristine.DetailMesh(0) + 4);
    const int triCount = pristine.Get<uint8_t>(pristine.DetailMesh(0) + 9);
    const int detailPoints =
        pristine.Get<uint8_t>(pristine.Poly(0) + 30) + pristine.Get<uint8_t>(pristine.DetailMesh(0) + 8);
    struct Case {
        const char* what;
        std::function<void(CraftedCache&)> alter;
        bool loads;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Case cases[] = {
        {"a corner on the last vertex", [&](CraftedCache& c) { c.Set<uint16_t>(c.Poly(0) + 4, uint16_t(verts - 1)); },
         true},
        {"a corner past the last vertex", [&](CraftedCache& c) { c.Set<uint16_t>(c.Poly(0) + 4, uint16_t(verts)); },
         false},
        {"a neighbour on the last polygon", [&](CraftedCache& c) { c.Set<uint16_t>(c.Poly(0) + 16, uint16_t(polys)); },
         true},
        {"a neighbour past the last polygon",
         [&](CraftedCache& c) { c.Set<uint16_t>(c.Poly(0) + 16, uint16_t(polys + 1)); }, false},
        {"a height triangle on its last point",
         [&](CraftedCache& c) { c.Set<uint8_t>(c.DetailTri(int(triBase)), uint8_t(detailPoints - 1)); }, true},
        {"a height triangle past its points",
         [&](CraftedCache& c) { c.Set<uint8_t>(c.DetailTri(int(triBase)), uint8_t(detailPoints)); }, false},
        {"height detail with one outline edge left",
         [&](CraftedCache& c) {
             for (int t = 1; t < triCount; ++t) c.Set<uint8_t>(c.DetailTri(int(triBase) + t) + 3, 0);
             c.Set<uint8_t>(c.DetailTri(int(triBase)) + 3, 0x01);
         },
         true},
        {"height detail with no outline edge",
         [&](CraftedCache& c) {
             for (int t = 0; t < triCount; ++t) c.Set<uint8_t>(c.DetailTri(int(triBase) + t) + 3, 0);
         },
         false},
        {"a leaf on the last polygon", [&](CraftedCache& c) { c.Set<int32_t>(c.BvNode(0) + 12, polys - 1); }, true},
        {"a leaf past the last polygon", [&](CraftedCache& c) { c.Set<int32_t>(c.BvNode(0) + 12, polys); }, false},
        {"one polygon more than the data holds", [&](CraftedCache& c) { c.SetField(CraftedCache::kPolys, polys + 1); },
         false},
        {"a huge vertex count", [&](CraftedCache& c) { c.SetField(CraftedCache::kVerts, 0x7fffffff); }, false},
        {"a negative link count", [&](CraftedCache& c) { c.SetField(CraftedCache::kLinks, -1); }, false},
        {"bounds of no width", [&](CraftedCache& c) { c.SetFloatField(21, c.Get<float>(32 + 4 * 18)); }, false},
        {"bounds not a number", [&](CraftedCache& c) { c.SetFloatField(18, nan); }, false},
        {"a tile of another version", [&](CraftedCache& c) { c.SetField(1, 6); }, false},
        {"a tile off the origin", [&](CraftedCache& c) { c.SetField(2, 1); }, false},
        {"a byte after the mesh", [&](CraftedCache& c) { c.Append(0); }, false},
    };
    for (const Case& c : cases) {
        CraftedCache crafted = pristine;
        c.alter(crafted);
        crafted.Save();
        Log::ClearGameLines();
        EXPECT_EQ(BuildFresh(g), c.loads) << c.what;
        size_t warnings = 0;
        for (const std::string& l : Log::dumpLines())
            warnings += l.find("navigation: cached mesh") != std::string::npos;
        EXPECT_EQ(warnings, c.loads ? 0u : 1u) << c.what;
        // The mesh in use answers queries, and a miss left a good file behind.
        Scene scene("School");
        auto& nav = scene.GetSystem<NavWorld>();
        ASSERT_TRUE(nav.Build(g)) << c.what;
        EXPECT_TRUE(nav.loadedFromCache() || c.loads) << c.what;
        Vector3 hit;
        for (Vector3 p : {Vector3{-4, 0, -4}, Vector3{0, 0, 0}, Vector3{5, 0, 5}, Vector3{2, 3, 2}})
            nav.SamplePosition(p, 3.f, hit);
    }
}

TEST_F(NavCacheTest, NoGeometryMeansNoMesh) {
    Scene scene("Empty");
    auto& nav = scene.GetSystem<NavWorld>();
    EXPECT_FALSE(nav.Build(NavGeometry{}));
    EXPECT_FALSE(nav.hasMesh());
    NavGeometry wallsOnly;
    AddBox(wallsOnly, {0, 1, 0}, {4, 2, 4}, false);
    EXPECT_FALSE(nav.Build(wallsOnly)) << "obstacles alone give nothing to walk on";
}

}  // namespace
}  // namespace kokoro
