// A small walking world for the navigation tests: a floor with box obstacles, agents on it,
// a data folder of its own for the mesh cache, and frames stepped at 60 Hz.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"

namespace kokoro::navtest {

// A box as twelve triangles.
inline void AddBox(NavGeometry& g, Vector3 c, Vector3 size, bool walkable) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    std::vector<int> t = {0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4,
                          1, 5, 7, 1, 7, 3, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    g.Append(v, t, walkable);
}

// A floor `w` × `d` whose top is at y = 0, centred on the origin.
inline NavGeometry Floor(float w, float d) {
    NavGeometry g;
    AddBox(g, {0, -0.1f, 0}, {w, 0.2f, d}, true);
    return g;
}

class NavWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        char tmpl[] = "/tmp/kokoro-nav-XXXXXX";
        dataDir_ = mkdtemp(tmpl);
        Paths::SetDataDir(dataDir_);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // A scene whose mesh is cut from `g` (before it wakes, as a loaded scene's would be).
    Scene& MakeScene(const NavGeometry& g, const std::string& name = "T") {
        auto s = std::make_unique<Scene>(name);
        scene_ = s.get();
        s->GetSystem<NavWorld>().Build(g);
        pending_ = std::move(s);
        return *scene_;
    }
    NavMeshAgent& AddAgent(const std::string& name, Vector3 at, float speed = 2.f) {
        auto& go = scene_->CreateGameObject(name);
        go.transform().SetPosition(at);
        auto& a = go.AddComponent<NavMeshAgent>();
        a.speed = speed;
        return a;
    }
    void Start() { Engine::Instance().SetScene(std::move(pending_)); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Instance().Frame(1.0 / 60);
    }
    // Steps until `done` holds or `seconds` of game time pass; true when it held.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    NavWorld& nav() { return scene_->GetSystem<NavWorld>(); }

    std::string dataDir_;
    Scene* scene_ = nullptr;
    std::unique_ptr<Scene> pending_;
};

// The arrival a student waits for: standing on the point in x and z (the engine's vector
// equality at the agent's own height).
inline bool StandsOn(const NavMeshAgent& a, Vector3 p) {
    Vector3 pos = a.transform().position();
    return pos == Vector3(p.x, pos.y, p.z);
}

inline bool StandsStill(const NavMeshAgent& a) {
    Vector3 v = a.velocity();
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace kokoro::navtest
