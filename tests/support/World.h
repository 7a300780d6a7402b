// A tiny world for tests: a scene made in code, made active, stepped a frame at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace kokoro::test {

class World {
public:
    explicit World(const std::string& name = "Test") {
        Engine::Instance().Reset();
        auto s = std::make_unique<Scene>(name);
        scene_ = s.get();
        pending_ = std::move(s);
    }
    ~World() { Engine::Instance().Reset(); }

    // The next scene, as the game's scene loads bring one: the engine's time and systems go on,
    // and the scene now active goes at the next step.
    void LoadNext(const std::string& name) {
        auto s = std::make_unique<Scene>(name);
        scene_ = s.get();
        pending_ = std::move(s);
    }

    Scene& scene() { return *scene_; }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scene_->CreateGameObject(name, parent);
    }
    // Makes the scene active (waking it) on first use, then runs frames of `dt` seconds.
    void Step(int frames = 1, double dt = 1.0 / 60) {
        Begin();
        for (int i = 0; i < frames; ++i) Engine::Instance().Frame(dt);
        scene_ = Engine::Instance().activeScene();
    }
    void Begin() {
        if (pending_) Engine::Instance().SetScene(std::move(pending_));
    }

private:
    Scene* scene_;
    std::unique_ptr<Scene> pending_;
};

}  // namespace kokoro::test
