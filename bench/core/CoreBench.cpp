// What one frame of the engine costs with nothing in it, and with 1,000 objects each carrying a
// trivial component (plus as many that override no hook, which must cost nothing per frame).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <string>
#include <vector>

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

// The world position of every object in one chain of parents, as deep as a scene may nest
// (and deeper): each query walks its parents once, comparing, rather than composing them all.
void BM_WorldPositionsOfAChain(benchmark::State& state) {
    Scene scene("Chain");
    GameObject* parent = nullptr;
    std::vector<Transform*> chain;
    for (int i = 0; i < state.range(0); ++i) {
        parent = &scene.CreateGameObject("L" + std::to_string(i), parent);
        parent->transform().localPosition = {0, 0.01f, 0};
        chain.push_back(&parent->transform());
    }
    float step = 0;
    for (auto _ : state) {
        chain.front()->localPosition.x = step += 0.001f;  // the root moves every frame
        float sum = 0;
        for (Transform* t : chain) sum += t->position().y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldPositionsOfAChain)->Arg(64)->Arg(2000);
}  // namespace
