// Frame cost of animation: N humanoid students on the shipped controller, walking, running and
// standing in a mix, evaluated once per frame (state machines, blends, layers, pose writes).
#include <benchmark/benchmark.h>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

using namespace kokoro;

static void BM_AnimateStudents(benchmark::State& state) {
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    RegisterAnimTypes();
    Engine::Instance().Reset();
    auto scene = std::make_unique<Scene>("Bench");
    std::vector<Animator*> anims;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& s = scene->CreateGameObject("Student" + std::to_string(i));
        s.AddComponent<HumanoidRig>();
        auto& a = s.AddComponent<Animator>();
        a.controller = "Student";
        a.SetFloat("Move", float(i % 5) * 0.5f);  // 0 idle .. 2 running, blends between
        anims.push_back(&a);
    }
    Scene* sc = scene.get();
    Engine::Instance().SetScene(std::move(scene));
    AnimSystem& sys = sc->GetSystem<AnimSystem>();
    sys.Animate(1.f / 60);  // loads and binds
    int frame = 0;
    for (auto _ : state) {
        // Some students change pace each frame, as agents do.
        anims[size_t(frame % anims.size())]->SetFloat("Move", float(frame % 7) * 0.3f);
        sys.Animate(1.f / 60);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Instance().Reset();
}
BENCHMARK(BM_AnimateStudents)->Arg(1)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);
