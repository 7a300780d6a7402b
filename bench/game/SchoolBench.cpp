// One headless frame of the school with every student walking her route: the whole game's
// per-frame cost without drawing (physics, navigation, animation, the game's components).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "runner/Types.h"

using namespace kokoro;

namespace {
void BM_SchoolFrame(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / ("kokoro-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    Paths::SetDataDir(dir);
    RegisterAllTypes();
    Audio::Open(Audio::Kind::Silent);
    Screen::SetHeadlessSize(1280, 720);
    Engine& e = Engine::Instance();
    e.Reset();
    e.AddSystem(&InputSystem::Instance());
    e.SetSceneFactory(SceneLoader::Factory());
    e.LoadSceneNow("School");
    // A second in, so that every student has set off.
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
    e.Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SchoolFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
