// What one frame of the engine costs with nothing in it, and with 1,000 objects each carrying a
// trivial component (plus as many that override no hook, which must cost nothing per frame).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace kokoro;

namespace {
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct Inert : Component {};

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Instance().Reset();
    Engine::Instance().SetScene(std::make_unique<Scene>("Empty"));
    for (auto _ : state) Engine::Instance().Frame(1.0 / 60);
    Engine::Instance().Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithObjects(benchmark::State& state) {
    Engine::Instance().Reset();
    auto scene = std::make_unique<Scene>("Busy");
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = scene->CreateGameObject("O" + std::to_string(i));
        go.AddComponent<Ticker>();
        go.AddComponent<Inert>();
    }
    Engine::Instance().SetScene(std::move(scene));
    Engine::Instance().Frame(1.0 / 60);
    for (auto _ : state) Engine::Instance().Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Instance().Reset();
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000);
}  // namespace
