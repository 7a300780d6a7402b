// A whole drawn frame of the school at 1280 × 720 with shadows and 40 animated students walking
// in view: game code, physics, navigation, animation, rendering and the interface together.
// Runs in a real window (our own Xvfb when there is no display); on software GL the figure
// scales with cores. Also the main menu over its bedroom, with and without the house card.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "../DrawnScene.h"
#include "game/students/NPC.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/BenchWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiOverlay.h"
#include "runner/Types.h"

using namespace kokoro;

namespace {
// The interface draws over the school as in the game.
struct UiWindow : test::BenchWindow {
    UiWindow() {
        if (ok) ui::AttachToWindow();
    }
    ~UiWindow() { ui::DetachFromWindow(); }
};

void BM_SchoolFrame40Students(benchmark::State& state) {
    static UiWindow window;
    if (!window.ok) {
        state.SkipWithError("no display server");
        return;
    }
    std::string dir = test::UseBenchDataDir();
    Engine& e = test::LoadDrawnScene("School");
    Scene& school = *e.activeScene();
    int students = int(school.FindGameObjectsWithTag("Studant").size());
    // More students in the courtyard in front of the camera, walking to and fro.
    Transform& player = school.FindWithTag("Player")->transform();
    for (int i = 0; students < 40; ++i, ++students) {
        float x = -7.f + 2.f * float(i % 8), z = -13.f + 2.5f * float(i / 8);
        GameObject& s = SceneLoader::Instantiate(school, "Student");
        s.name = "Extra" + std::to_string(i);
        s.transform().SetPosition({x, 0, z});
        auto& a = school.CreateGameObject("ExtraA" + std::to_string(i));
        a.transform().SetPosition({x + 1, 0, z});
        auto& b = school.CreateGameObject("ExtraB" + std::to_string(i));
        b.transform().SetPosition({x - 1, 0, z + 0.5f});
        s.GetComponent<NPC>()->_movePosition = {&player, &a.transform(), &b.transform()};
    }
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
    state.counters["students"] = students;
    if (const char* shot = std::getenv("KOKORO_BENCH_SHOT")) render::SaveScreenshot(shot);
    e.Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SchoolFrame40Students)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main menu over its bedroom, and the same with the house advertisement's full-screen card
// that the menu shows on arrival over it: the card must cost no more than the bedroom it covers.
void MainMenu(benchmark::State& state, bool withAd) {
    static UiWindow window;
    if (!window.ok) {
        state.SkipWithError("no display server");
        return;
    }
    std::string dir = test::UseBenchDataDir();
    AdService::Instance().Reset();
    AdService::Instance().SetFailing(AdRequest::Load, !withAd);
    Engine& e = test::LoadDrawnScene("MainMenu", {&AdService::Instance()});
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    if (AdService::Instance().interstitialShowing() != withAd) state.SkipWithError("the card is not as asked");
    for (auto _ : state) e.Frame(1.0 / 60);
    if (const char* shot = std::getenv("KOKORO_BENCH_SHOT"))
        render::SaveScreenshot(std::string(shot) + (withAd ? ".menu-ad.png" : ".menu.png"));
    e.Reset();
    AdService::Instance().Reset();
    std::filesystem::remove_all(dir);
}
void BM_MainMenu(benchmark::State& state) { MainMenu(state, false); }
void BM_MainMenuHouseAd(benchmark::State& state) { MainMenu(state, true); }
BENCHMARK(BM_MainMenu)->Name("MainMenu")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainMenuHouseAd)->Name("MainMenuHouseAd")->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
