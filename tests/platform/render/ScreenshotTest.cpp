// Renders a small lit room in a real window under a virtual X server and checks the picture:
// several colours, sunlit floor brighter than shadowed floor. Skips when no display server can
// be started.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/TestWindow.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/sdl/Window.h"

namespace kokoro {
namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Picture() { stbi_image_free(px); }
    // Mean luminance of a small square around a screen point (y up from the bottom).
    float Luma(Vector3 screen) const {
        int cx = int(screen.x), cy = h - 1 - int(screen.y);
        float sum = 0;
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = px + (size_t(y) * w + x) * 3;
                sum += 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
                ++n;
            }
        return n ? sum / float(n) : -1;
    }
};

TEST(Screenshot, WithoutAWindowFailsCleanly) {
    Engine::Instance().Reset();
    EXPECT_FALSE(Window::isOpen());
    EXPECT_FALSE(render::SaveScreenshot("never.png"));
}

TEST(Screenshot, LitRoomIsNotBlank) {
    test::VirtualDisplay display;
    std::string why;
    if (!test::OpenTestWindow(display, 640, 360, why)) GTEST_SKIP() << why;

    Engine::Instance().Reset();
    Engine::Instance().AddSystem(&RenderSystem::Instance());
    auto scene = test::LitRoom();
    Scene& s = *scene;
    // A pillar whose shadow falls on open floor in view, a prompt and a burst.
    test::Prim(s, "Pillar", "box", {3, 1.25f, -2}, {0.5f, 2.5f, 0.5f}, Color{0.85f, 0.82f, 0.75f});
    auto& prompt = s.CreateGameObject("Prompt");
    prompt.transform().localPosition = {1.5f, 2.0f, -0.5f};
    prompt.AddComponent<PromptLabel>().text = "E";
    auto& fx = s.CreateGameObject("Sparkle");
    fx.transform().localPosition = {-1.5f, 1.6f, 0};
    auto& burst = fx.AddComponent<ParticleSystem>();
    s.Find("Sun")->transform().SetEulerAngles({50, -60, 0});
    Camera* cam = s.Find("Main Camera")->GetComponent<Camera>();
    Engine::Instance().SetScene(std::move(scene));
    burst.Play();
    for (int i = 0; i < 3; ++i) Engine::Instance().Frame(1.0 / 60);

    const std::string path = "render_room.png";
    ASSERT_TRUE(render::SaveScreenshot(path));
    std::string gpu = RenderSystem::Instance().gpuName();
    RecordProperty("gpu", gpu);
    std::cout << "GPU: " << gpu << "\n";

    Picture pic;
    int n;
    pic.px = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 3);
    ASSERT_NE(pic.px, nullptr);
    EXPECT_EQ(pic.w, Screen::width());
    EXPECT_EQ(pic.h, Screen::height());

    std::set<int> colours;
    for (int i = 0; i < pic.w * pic.h; ++i) {
        const unsigned char* p = pic.px + size_t(i) * 3;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    EXPECT_GE(colours.size(), 40u) << "the picture looks blank";

    // Halfway along the pillar's shadow, against open floor in full sun.
    float shadowed = pic.Luma(cam->WorldToScreenPoint({2.1f, 0, -1.48f}));
    float lit = pic.Luma(cam->WorldToScreenPoint({-2.f, 0, -3.f}));
    EXPECT_GT(lit, shadowed * 1.25f) << "lit " << lit << ", shadowed " << shadowed;
    // The sky is a soft blue: bluer than it is red.
    const unsigned char* top = pic.px + (size_t(2) * pic.w + pic.w / 2) * 3;
    EXPECT_GT(top[2], top[0]);

    Engine::Instance().Reset();
    Window::Close();
}

// A see-through figure (the camera rig fades whoever stands in its way) shows only its nearest
// surface: a dark back part of the figure does not darken the lit wall seen
// through it, at the full look and at the software rasterizer's quality alike. Against the open
// sky the faded figure still shows.
TEST(Screenshot, AFadedFigureShowsOnlyItsNearestSurface) {
    test::VirtualDisplay display;
    std::string why;
    if (!test::OpenTestWindow(display, 320, 180, why)) GTEST_SKIP() << why;
    Engine::Instance().Reset();
    Engine::Instance().AddSystem(&RenderSystem::Instance());
    auto& rs = RenderSystem::Instance();
    ASSERT_NE(rs.backend(), nullptr);
    const RenderQuality before = rs.quality();

    enum Parts { kWallOnly, kFront, kFrontAndBack, kOpaqueFront };
    // Luma where the figure stands, in front of the wall (the figure's left half) and against
    // the sky (its right half, beyond the wall's edge).
    auto look = [&](const RenderQuality& q, Parts parts, float& onWall, float& onSky) {
        rs.SetQuality(q);
        auto s = std::make_unique<Scene>("Faded");
        test::Prim(*s, "Wall", "box", {-1.5f, 1.5f, 3}, {3, 3, 0.2f}, Color{0.93f, 0.9f, 0.82f});
        test::AddSun(*s, {40, 20, 0});
        Camera& cam = test::AddCamera(*s, {0, 1.2f, -4}, {0, 1.2f, 3});
        auto& figure = s->CreateGameObject("Student");
        if (parts != kWallOnly) {
            MeshRenderer& front =
                test::Prim(*s, "Front", "box", {0, 1.2f, 0}, {1.6f, 1, 0.3f}, Color{0.9f, 0.5f, 0.4f}, &figure);
            front.fadeAlpha = parts == kOpaqueFront ? 1.f : 0.4f;
        }
        if (parts == kFrontAndBack)  // the far side of the body, in a colour of its own
            test::Prim(*s, "Back", "box", {0, 1.2f, 0.45f}, {1.6f, 1, 0.3f}, Color{0.05f, 0.05f, 0.2f}, &figure)
                .fadeAlpha = 0.4f;
        Engine::Instance().SetScene(std::move(s));
        for (int i = 0; i < 2; ++i) Engine::Instance().Frame(1.0 / 60);
        const std::string path = "render_faded.png";
        ASSERT_TRUE(render::SaveScreenshot(path));
        Picture pic;
        int n;
        pic.px = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 3);
        ASSERT_NE(pic.px, nullptr);
        onWall = pic.Luma(cam.WorldToScreenPoint({-0.4f, 1.2f, -0.15f}));
        onSky = pic.Luma(cam.WorldToScreenPoint({0.4f, 1.2f, -0.15f}));
    };
    const struct {
        const char* name;
        RenderQuality quality;
    } qualities[] = {{"full look", RenderQuality::For("a GPU")}, {"software", RenderQuality::For("llvmpipe")}};
    for (const auto& c : qualities) {
        SCOPED_TRACE(c.name);
        float wall, sky, front, frontSky, back, backSky, opaque, opaqueSky;
        look(c.quality, kWallOnly, wall, sky);
        look(c.quality, kFront, front, frontSky);
        look(c.quality, kFrontAndBack, back, backSky);
        look(c.quality, kOpaqueFront, opaque, opaqueSky);
        // The faded front is there, and see-through: between the bare wall and the opaque figure.
        EXPECT_GT(std::abs(front - wall), 8.f) << "front " << front << ", wall " << wall;
        EXPECT_GT(std::abs(front - opaque), 8.f) << "front " << front << ", opaque " << opaque;
        EXPECT_GT(std::abs(frontSky - sky), 8.f) << "the faded figure is lost against the sky";
        // What lies behind its nearest surface does not show through it.
        EXPECT_NEAR(back, front, 3.f) << "the figure's far side shows through";
        EXPECT_NEAR(backSky, frontSky, 3.f) << "the figure's far side shows through against the sky";
    }
    rs.SetQuality(before);
    Engine::Instance().Reset();
    Window::Close();
}

// Compiled programs are kept in the data folder; a cache file that is cut short, damaged,
// emptied or not ours is a miss: the renderer still starts, still draws, and writes it anew.
TEST(Screenshot, DamagedProgramCacheIsAMissNeverACrash) {
    test::VirtualDisplay display;
    std::string why;
    if (!test::OpenTestWindow(display, 320, 180, why)) GTEST_SKIP() << why;
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("kokoro-programs-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::string before = Paths::DataDir();
    Paths::SetDataDir(data.string());
    auto& rs = RenderSystem::Instance();
    rs.Shutdown();
    ASSERT_NE(rs.backend(), nullptr);
    std::vector<fs::path> files;
    if (fs::exists(data / "shaders"))
        for (auto& f : fs::directory_iterator(data / "shaders")) files.push_back(f.path());
    if (files.empty()) {
        rs.Shutdown();
        Window::Close();
        Paths::SetDataDir(before);
        GTEST_SKIP() << "this driver keeps no program binaries";
    }
    std::sort(files.begin(), files.end());
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto put = [](const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary) << b; };
    const std::string good = bytes(files[0]);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string b = bytes(files[i]);
        switch (i % 4) {
            case 0: b.resize(b.size() / 2); break;   // cut short
            case 1: b[b.size() - 7] ^= 0x5a; break;  // a flipped byte in the program
            case 2: b.clear(); break;                // emptied
            case 3: b = good; break;                 // another program's whole file
        }
        put(files[i], b);
    }
    put(data / "shaders" / "0123456789abcdef.bin", "not a program");  // a stranger: left alone
    rs.Shutdown();
    ASSERT_NE(rs.backend(), nullptr);
    Engine::Instance().Reset();
    Engine::Instance().AddSystem(&RenderSystem::Instance());
    Engine::Instance().SetScene(test::LitRoom());
    Engine::Instance().Frame(1.0 / 60);
    const std::string path = "render_cache_room.png";
    ASSERT_TRUE(render::SaveScreenshot(path));
    Picture pic;
    int n;
    pic.px = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 3);
    ASSERT_NE(pic.px, nullptr);
    std::set<int> colours;
    for (int i = 0; i < pic.w * pic.h; ++i) {
        const unsigned char* p = pic.px + size_t(i) * 3;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    EXPECT_GE(colours.size(), 20u) << "the picture looks blank";
    for (const fs::path& f : files) EXPECT_EQ(bytes(f).substr(0, 6), "KKPROG") << f << " was not written anew";
    Engine::Instance().Reset();
    rs.Shutdown();
    Window::Close();
    Paths::SetDataDir(before);
    fs::remove_all(data);
}

}  // namespace
}  // namespace kokoro
