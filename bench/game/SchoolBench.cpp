// One headless frame of the school with every student walking her route (physics, navigation,
// animation and the game's components), beside the libraries' floor for the same school: the
// same walking mesh and static geometry, and for each student only a capsule, an agent walking
// her route and an animated rig. The scenes come from the scene tools (bench/game/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Screen.h"
#include "runner/Types.h"

using namespace kokoro;

namespace {

// A data folder of the run's own; the walking mesh is cut once and read from its cache after.
const std::string& DataDir() {
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kokoro-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

Engine& Open(const std::string& scene) {
    Paths::SetDataDir(DataDir());
    RegisterAllTypes();
    Audio::Open(Audio::Kind::Silent);
    Screen::SetHeadlessSize(1280, 720);
    Engine& e = Engine::Instance();
    e.Reset();
    e.AddSystem(&InputSystem::Instance());
    e.SetSceneFactory(SceneLoader::Factory());
    e.LoadSceneNow(std::string(KOKORO_BENCH_SCENES) + "/" + scene);
    return e;
}

void BM_SchoolFrame(benchmark::State& state) {
    Engine& e = Open("School" + std::to_string(state.range(0)) + ".json");
    // A second in, so that every student has set off.
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
    e.Reset();
}

// A floor body walks her route's points round and round, her walk blended by her speed: the
// least a student's own code could do.
struct Walker {
    NavMeshAgent* agent;
    Animator* anim;
    std::vector<Vector3> route;
    size_t next = 0;
};

void BM_LibraryFloor(benchmark::State& state) {
    Engine& e = Open("Floor" + std::to_string(state.range(0)) + ".json");
    Scene& scene = *e.activeScene();
    std::vector<Walker> walkers;
    for (Transform* t : scene.Find("Students")->transform().children()) {
        Walker w{t->gameObject().GetComponent<NavMeshAgent>(), t->gameObject().GetComponent<Animator>(), {}};
        if (GameObject* r = scene.Find("Routes/" + t->gameObject().name))
            for (Transform* p : r->transform().children()) w.route.push_back(p->position());
        walkers.push_back(std::move(w));
    }
    auto step = [&] {
        for (Walker& w : walkers) {
            if (!w.route.empty() && (w.next == 0 || w.agent->arrived())) {
                w.agent->SetDestination(w.route[w.next % w.route.size()]);
                ++w.next;
            }
            w.anim->SetFloat("Move", w.agent->velocity().magnitude());
        }
        e.Frame(1.0 / 60);
    };
    for (int i = 0; i < 60; ++i) step();
    for (auto _ : state) step();
    e.Reset();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("")->Arg(20)->Arg(40)->Arg(80)->Arg(200)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SchoolFrame)->Name("SchoolFrame")->Apply(Sizes);
BENCHMARK(BM_LibraryFloor)->Name("LibraryFloor")->Apply(Sizes);

}  // namespace
