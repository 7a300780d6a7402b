// Where the game finds its data: the folder KOKORO_DATA names, an install's data beside its
// binary wherever the install was put, or the build tree's assets; a folder without scenes in it
// does not count, and a folder the player named is never swapped for another.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/data/AssetsFolder.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {

// Three places on disk: an install (bin/ and share/kokoro/scenes), a build tree's assets, a
// folder of data somewhere else; and a half-removed install whose share/kokoro lost its scenes.
class AssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kokoro_assets_folder_" + std::to_string(::getpid()));
        for (const char* d : {"home/games/bin", "home/games/share/kokoro/scenes", "src/assets/scenes",
                              "elsewhere/scenes", "broken/bin", "broken/share/kokoro/models"})
            fs::create_directories(root_ / d);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const std::string& p) const { return p.empty() ? "" : (root_ / p).string(); }
    fs::path root_;
};

TEST_F(AssetsFolderTest, TheNamedFolderThenTheInstallThenTheBuildTree) {
    struct Case {
        const char* chosen;  // KOKORO_DATA, relative to the scratch root ("" unset)
        std::string binary, buildTree;
        std::string found;  // "" when none
        std::string error;  // a part of the line when none
    };
    const std::string installed = "home/games/bin/kokoro", broken = "broken/bin/kokoro";
    std::vector<Case> cases = {
        {"", installed, "src/assets", "home/games/share/kokoro", ""},
        {"", installed, "", "home/games/share/kokoro", ""},
        {"elsewhere", installed, "src/assets", "elsewhere", ""},
        // The build tree runs as it is; so does an install whose data went, if its tree is there.
        {"", "src/build/kokoro", "src/assets", "src/assets", ""},
        {"", broken, "src/assets", "src/assets", ""},
        {"", "", "src/assets", "src/assets", ""},
        // Nothing to run: one line saying where it looked and how to point elsewhere.
        {"", broken, "", "", "no game data in '" + At("broken/share/kokoro") + "'; KOKORO_DATA names"},
        {"", broken, "nowhere", "", "' or '" + At("nowhere") + "'; KOKORO_DATA"},
        {"", "", "", "", "no game data in any folder"},
        // A named folder without the game's data is refused, not traded for the install's.
        {"src", installed, "src/assets", "", "KOKORO_DATA: '" + At("src") + "' holds no game data"},
        {"nowhere", installed, "src/assets", "", "KOKORO_DATA: '" + At("nowhere") + "' holds no game data"},
    };
    for (const Case& c : cases) {
        std::string chosen = *c.chosen ? At(c.chosen) : "";
        AssetsFolder f = FindAssetsFolder(*c.chosen ? chosen.c_str() : nullptr, At(c.binary), "../share/kokoro",
                                          At(c.buildTree));
        SCOPED_TRACE(std::string(c.chosen) + " | " + c.binary + " | " + c.buildTree);
        EXPECT_EQ(f.dir, At(c.found));
        if (c.found.empty()) {
            EXPECT_NE(f.error.find(c.error), std::string::npos) << f.error;
            EXPECT_EQ(f.error.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(f.error, "");
        }
    }
}

TEST_F(AssetsFolderTest, AnEmptyKokoroDataIsUnset) {
    EXPECT_EQ(FindAssetsFolder("", At("home/games/bin/kokoro"), "../share/kokoro", "").dir,
              At("home/games/share/kokoro"));
}

// The folder is given plainly, however the binary was reached (a link, a path with ..).
TEST_F(AssetsFolderTest, TheFolderFoundIsAPlainPath) {
    AssetsFolder f = FindAssetsFolder(nullptr, At("home/games/bin/../bin/kokoro"), "../share/kokoro", "");
    EXPECT_EQ(f.dir, At("home/games/share/kokoro"));
}

}  // namespace
