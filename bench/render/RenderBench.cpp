// Frame cost of the renderer at 1280 × 720: the School as the game draws it (at the quality
// chosen for the machine's GL) beside FloorFrame, the same frame drawn flat (unlit, no shadows,
// no multisampling), and SchoolPasses, its passes and its interface timed one by one; and a
// school yard with 40 students (capsule stand-ins of eleven primitives each) under the sun,
// with and without shadows. Runs in a real window (our own Xvfb when there is no display); on
// software GL the figure scales with cores.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "../DrawnScene.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/BenchWindow.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/Window.h"
#include "platform/ui/UiOverlay.h"
#include "runner/Types.h"

namespace kokoro {
namespace {

std::unique_ptr<Scene> Yard(int students) {
    auto s = std::make_unique<Scene>("Yard");
    test::Prim(*s, "Ground", "box", {0, -0.05f, 10}, {60, 0.1f, 60}, Color{0.62f, 0.66f, 0.5f});
    test::Prim(*s, "School", "box", {0, 4, 32}, {40, 8, 6}, Color{0.93f, 0.88f, 0.8f});
    for (int i = 0; i < students; ++i) {
        float x = -9.f + 2.f * float(i % 10), z = 2.f + 2.5f * float(i / 10);
        Color uniform = i % 2 ? Color{0.95f, 0.95f, 0.97f} : Color{0.25f, 0.3f, 0.5f};
        test::AddHumanoid(*s, "Student" + std::to_string(i), {x, 0, z}, uniform);
    }
    test::AddSun(*s);
    test::AddCamera(*s, {0, 5, -9}, {0, 0.5f, 8});
    return s;
}

enum class Drawn { School, Floor, Passes };

// The School a second into the day, standing still while its frame is drawn and presented.
// Passes: the same frame with its interface, each pass waited for and timed on its own (the
// waits cost a little, so the passes add up to a bit more than School).
void DrawnSchool(benchmark::State& state, Drawn how) {
    // Before the window opens: the renderer keeps its programs there.
    std::string dir = test::UseBenchDataDir();
    static test::BenchWindow window;
    if (!window.ok) {
        state.SkipWithError("no display server");
        return;
    }
    if (how == Drawn::Passes) ui::AttachToWindow();
    Engine& e = test::LoadDrawnScene("School");
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    RenderSystem& rs = RenderSystem::Instance();
    rs.drawFlat = how == Drawn::Floor;
    rs.timePasses = how == Drawn::Passes;
    PassTimes sum;
    for (auto _ : state) {
        rs.Render();
        const PassTimes& t = rs.passTimes();
        sum.shadow += t.shadow;
        sum.lit += t.lit;
        sum.sky += t.sky;
        sum.effects += t.effects;
        sum.interface += t.interface;
    }
    rs.drawFlat = rs.timePasses = false;
    const auto& f = rs.lastFrame();
    state.counters["drawn"] = f.passes.empty() ? 0 : f.passes[0].drawn;
    state.counters["skinned"] = f.passes.empty() ? 0 : double(f.passes[0].skinned.size());
    state.counters["shadowMap"] = f.shadowMapSize;
    if (how == Drawn::Passes) {
        double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["shadow_ms"] = sum.shadow / n;
        state.counters["lit_ms"] = sum.lit / n;
        state.counters["sky_ms"] = sum.sky / n;
        state.counters["effects_ms"] = sum.effects / n;
        state.counters["interface_ms"] = sum.interface / n;
    }
    if (const char* shot = std::getenv("KOKORO_BENCH_SHOT"))
        render::SaveScreenshot(std::string(shot) + (how == Drawn::Floor ? ".floor.png" : how == Drawn::Passes ? ".passes.png" : ".png"));
    e.Reset();
    if (how == Drawn::Passes) ui::DetachFromWindow();
    std::filesystem::remove_all(dir);
}
void BM_School(benchmark::State& state) { DrawnSchool(state, Drawn::School); }
void BM_FloorFrame(benchmark::State& state) { DrawnSchool(state, Drawn::Floor); }
void BM_SchoolPasses(benchmark::State& state) { DrawnSchool(state, Drawn::Passes); }
BENCHMARK(BM_School)->Name("School")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorFrame)->Name("FloorFrame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SchoolPasses)->Name("SchoolPasses")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame40Students(benchmark::State& state) {
    static test::BenchWindow window;
    if (!window.ok) {
        state.SkipWithError("no display server");
        return;
    }
    Engine::Instance().Reset();
    Engine::Instance().AddSystem(&RenderSystem::Instance());
    auto scene = Yard(40);
    scene->Find("Sun")->GetComponent<Light>()->shadows = state.range(0) != 0;
    Engine::Instance().SetScene(std::move(scene));
    for (auto _ : state) Engine::Instance().Frame(1.0 / 60);
    const auto& f = RenderSystem::Instance().lastFrame();
    state.counters["drawn"] = f.passes.empty() ? 0 : f.passes[0].drawn;
    // KOKORO_BENCH_SHOT=file.png keeps a picture of the measured frame.
    if (const char* shot = std::getenv("KOKORO_BENCH_SHOT"); shot && state.range(0)) render::SaveScreenshot(shot);
    Engine::Instance().Reset();
}
BENCHMARK(BM_Frame40Students)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: what each camera sees, LOD and view culling, instance lists.
void BM_BuildFrame40Students(benchmark::State& state) {
    Engine::Instance().Reset();
    auto scene = Yard(40);
    FramePacket f;
    for (auto _ : state) RenderSystem::BuildFrame(*scene, 1280, 720, f);
    state.counters["drawn"] = f.passes[0].drawn;
}
BENCHMARK(BM_BuildFrame40Students)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kokoro
