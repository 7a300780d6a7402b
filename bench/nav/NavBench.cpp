// What navigation costs: one frame of walking agents (a school's worth and ten times that),
// and cutting the mesh of a 60 × 40 m floor with 50 desks, cold and from the cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "NavTestWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuild.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {
namespace {

using navtest::AddBox;

// A 60 × 40 m floor with 50 desk-sized boxes on a loose grid.
NavGeometry Classrooms() {
    // Centred at y = -0.1 and 0.2 high, the floor has its top at 0, the height RandomPoint samples
    // at.
    NavGeometry g;
    AddBox(g, {0, -0.1f, 0}, {60, 0.2f, 40}, true);
    for (int i = 0; i < 50; ++i) {
        // Rows of ten, the integer division i / 10 giving the row and the small remainders
        // loosening the grid. For i = 37, x is -25 + 38.5 + 0.4 = 13.9 and z is -16 + 22.5 + 0.6 =
        // 7.1.
        float x = -25 + (i % 10) * 5.5f + (i % 3) * 0.4f;
        float z = -16 + (i / 10) * 7.5f + (i % 2) * 0.6f;
        AddBox(g, {x, 0.4f, z}, {1.2f, 0.8f, 2.5f}, false);
    }
    return g;
}

std::string TempDataDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array. Each call makes a
    // new, empty folder, so no run starts with another's cache.
    char tmpl[] = "/tmp/kokoro-navbench-XXXXXX";
    return mkdtemp(tmpl);
}

Vector3 RandomPoint(NavWorld& nav, std::mt19937& rng) {
    // Keeps points at least 1 m inside the floor's edges at ±30 and ±20.
    std::uniform_real_distribution<float> x(-29, 29), z(-19, 19);
    Vector3 hit;
    nav.SamplePosition({x(rng), 0, z(rng)}, 5, hit);
    return hit;
}

void BM_NavFrame(benchmark::State& state) {
    std::string dir = TempDataDir();
    Paths::SetDataDir(dir);
    Engine::Instance().Reset();
    auto scene = std::make_unique<Scene>("Bench");
    auto& nav = scene->GetSystem<NavWorld>();
    nav.Build(Classrooms());
    // The fixed seed repeats the same starts and destinations from run to run, so figures can be
    // compared.
    std::mt19937 rng(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = scene->CreateGameObject("Student" + std::to_string(i));
        go.transform().SetPosition(RandomPoint(nav, rng));
        auto& a = go.AddComponent<NavMeshAgent>();
        a.speed = 1.5f;
        a.SetDestination(RandomPoint(nav, rng));
        agents.push_back(&a);
    }
    // Moving the pointer leaves the Scene itself in place, so nav and the agents' addresses stay
    // good.
    Engine::Instance().SetScene(std::move(scene));
    for (int i = 0; i < 120; ++i) nav.MoveAgents(1.f / 60);  // everyone under way
    for (auto _ : state) {
        nav.MoveAgents(1.f / 60);
        // Giving arrived agents a new goal keeps the crowd walking; the pause leaves that work out
        // of the figure.
        state.PauseTiming();
        for (NavMeshAgent* a : agents)
            if (a->arrived()) a->SetDestination(RandomPoint(nav, rng));
        state.ResumeTiming();
    }
    Engine::Instance().Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavFrame)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_NavBuild(benchmark::State& state, bool cached) {
    std::string dir = TempDataDir();
    Paths::SetDataDir(dir);
    NavGeometry g = Classrooms();
    Scene scene("Bench");
    auto& nav = scene.GetSystem<NavWorld>();
    // Fills the cache untimed, so the cached run can load from its first pass.
    nav.Build(g);
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            // The previous Build left a cache file, so a cold pass must delete it each time.
            std::filesystem::remove_all(dir + "/navcache");
            state.ResumeTiming();
        }
        nav.Build(g);
        // Reports an error rather than a figure for the wrong path.
        if (nav.loadedFromCache() != cached) state.SkipWithError("cache state not as expected");
    }
    std::filesystem::remove_all(dir);
}
// The cutting alone, without the cache file and its flush to disk.
void BM_NavCut(benchmark::State& state) {
    NavGeometry g = Classrooms();
    std::vector<uint8_t> data;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(nav::BuildNavMeshData(g, NavBuildSettings{}, data, error));
}
BENCHMARK(BM_NavCut)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_NavBuild, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavBuild, cached, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kokoro
