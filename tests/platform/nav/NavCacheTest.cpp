// The navigation mesh cache: an unchanged scene loads its mesh from disk, a changed one (or a
// damaged file) builds it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavTestWorld.h"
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
