// What the drawing benchmarks share: a data folder of the run's own and a scene loaded as the
// game loads it, with input and the renderer running.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "runner/Types.h"

namespace kokoro::test {

// The run's own data folder, made and set: the renderer keeps its compiled programs there, so
// the drawing benchmarks set it before their window opens. Returns its path, to remove after.
inline std::string UseBenchDataDir() {
    std::string dir = (std::filesystem::temp_directory_path() / ("kokoro-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    Paths::SetDataDir(dir);
    return dir;
}

// A fresh engine with input, the renderer and any `more` services, the scene loaded from the
// game's scenes.
inline Engine& LoadDrawnScene(const std::string& scene, std::initializer_list<System*> more = {}) {
    RegisterAllTypes();
    Audio::Open(Audio::Kind::Silent);
    Engine& e = Engine::Instance();
    e.Reset();
    e.AddSystem(&InputSystem::Instance());
    for (System* s : more) e.AddSystem(s);
    e.AddSystem(&RenderSystem::Instance());
    e.SetSceneFactory(SceneLoader::Factory());
    e.LoadSceneNow(scene);
    return e;
}

}  // namespace kokoro::test
