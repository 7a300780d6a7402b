// Renders a small lit room in a real window under a virtual X server and checks the picture:
// several colours, sunlit floor brighter than shadowed floor. Skips when no display server can
// be started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/render/RenderFixture.h"

extern char** environ;

namespace kokoro {
namespace {

// Our own Xvfb when the run has no display; stopped by its pid at the end.
class VirtualDisplay {
public:
    bool Start(std::string& why) {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return true;
        int fds[2];
        if (pipe(fds) != 0) return why = "no pipe", false;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            return why = "Xvfb cannot be started (is the xvfb package installed?)", false;
        }
        // Xvfb writes its display number once it is ready.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return why = "Xvfb did not report a display", false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        started_ = true;
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (started_) unsetenv("DISPLAY");
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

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
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << "no display server: " << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    o.keepWindowed = true;
    std::string error;
    if (!Window::Open(o, &error)) GTEST_SKIP() << "no window on this display: " << error;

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

}  // namespace
}  // namespace kokoro
