// The engine: the active scene, the engine-wide systems and the one function that owns a frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/ShownText.h"

namespace kokoro {

// Raised by a scene factory for a scene that cannot be loaded; the message is one line, and
// whatever of the file it quotes stays on it (each quoted word is cut where it is built; the line
// as a whole is only made printable).
struct SceneLoadError : std::runtime_error {
    explicit SceneLoadError(const std::string& line) : std::runtime_error(ShownText(line, std::string::npos)) {}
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
