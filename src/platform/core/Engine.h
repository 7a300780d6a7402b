// The engine: the active scene, the engine-wide systems and the one function that owns a frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace kokoro {

// A line that came from a file, made safe to print: control characters (a name holding a
// newline or a terminal escape) are written as \n, \t, \xNN.
std::string PrintableLine(const std::string& line);

// Raised by a scene factory for a scene that cannot be loaded; the message is one line, and
// whatever of the file it quotes stays on it.
struct SceneLoadError : std::runtime_error {
    explicit SceneLoadError(const std::string& line) : std::runtime_error(PrintableLine(line)) {}
};

class Engine {
public:
    static Engine& Instance();

    // Builds a scene by name without waking it; throws SceneLoadError.
    using SceneFactory = std::function<std::unique_ptr<Scene>(const std::string& name)>;
    void SetSceneFactory(SceneFactory f) { factory_ = std::move(f); }

    void AddSystem(System* s);
    void RemoveSystem(System* s);

    // Loads and wakes a scene at once (the first scene, or a test's); throws SceneLoadError.
    void LoadSceneNow(const std::string& name);
    // Makes an already built scene the active one and wakes it.
    void SetScene(std::unique_ptr<Scene> scene);
    // Asks for a scene to replace the active one at the end of this frame.
    void RequestSceneLoad(std::string name) { pending_ = std::move(name); }
    Scene* activeScene() const { return scene_.get(); }

    // One frame; realDelta is the real time since the last frame (headless: the fixed step).
    void Frame(double realDelta);

    // Destroys the active scene and forgets systems, time and statics' frame state: for tests
    // and for shutdown.
    void Reset();

    bool quitRequested = false;

private:
    void SwapScene(std::unique_ptr<Scene> next);
    void ForEachSystem(const std::function<void(System&)>& f);

    SceneFactory factory_;
    std::unique_ptr<Scene> scene_;
    std::vector<System*> systems_;
    std::optional<std::string> pending_;
    double fixedAccumulator_ = 0;
};

class SceneManager {
public:
    static void LoadScene(std::string name) { Engine::Instance().RequestSceneLoad(std::move(name)); }
    static Scene& GetActiveScene() { return *Engine::Instance().activeScene(); }
};

}  // namespace kokoro
