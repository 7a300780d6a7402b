// What a player first sees: the game binary opens a real window on the school, draws it and
// saves the picture, which must be a lit scene with its interface, not a blank frame.
#include <gtest/gtest.h>

#include <set>

#include <stb/stb_image.h>

#include "platform/render/VirtualDisplay.h"
#include "support/Runner.h"

using namespace kokoro::test;

namespace {
TEST(Screenshot, TheSchoolIsDrawnLitWithItsInterface) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << "no display server: " << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string dir = TempDir();
    std::string png = dir + "/school.png";
    RunResult r = RunGame(
        {"--scene", "School", "--windowed", "640x360", "--screenshot", png, "--frames", "5", "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    std::set<int> colours;
    long bright = 0, dark = 0;
    for (int i = 0; i < w * h; ++i) {
        int r8 = px[i * 3], g8 = px[i * 3 + 1], b8 = px[i * 3 + 2];
        colours.insert((r8 >> 3) << 10 | (g8 >> 3) << 5 | (b8 >> 3));
        int luma = (r8 * 3 + g8 * 6 + b8) / 10;
        bright += luma > 170;
        dark += luma < 90;
    }
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 200u);  // sky, walls, grass, people, shadows, the interface
    EXPECT_GT(bright, w * h / 20);
    EXPECT_GT(dark, w * h / 200);
}
}  // namespace
