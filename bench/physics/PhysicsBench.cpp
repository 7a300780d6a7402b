// One frame of a school's physics: students' and the player's controllers walking among walls
// and stairs, the probes' ray casts, and the fixed step with its triggers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kokoro;

namespace {

// Builds a physics world once per benchmark and offers the two loads that the timed loops put on
// it. The constructor hands a scene to the engine, fills it with boxes and controllers and runs
// one frame; Walk then moves the controllers and Probe casts rays from them, while the fixed step
// is called on the scene's PhysicsWorld directly. All of them share the walkers list, whose order
// sets each one's heading. The engine is a single shared instance, so only one School can be in
// use at a time, and its destructor empties the engine for the next benchmark.
struct School {
    // Owned by the engine once SetScene has run; good until the Reset in the destructor.
    Scene* scene = nullptr;
    std::vector<CharacterController*> walkers;

    explicit School(int controllers) {
        Engine::Instance().Reset();
        auto s = std::make_unique<Scene>("Bench");
        scene = s.get();
        Engine::Instance().SetScene(std::move(s));
        auto box = [&](const std::string& name, Vector3 p, Vector3 size, bool trigger = false) {
            GameObject& go = scene->CreateGameObject(name);
            go.transform().SetPosition(p);
            auto& b = go.AddComponent<BoxCollider>();
            b.size = size;
            b.isTrigger = trigger;
        };
        box("Floor", {0, -0.5f, 0}, {120, 1, 120});
        // Classrooms: a grid of walls, desks and a few stairs, and trigger zones at the doors.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                // For i = 3, j = 7 this gives (-20, 20) and the number 37. The wall then spans x
                // from -23 to -17 at z = 24, and the door's trigger from -25 to -23, just beside
                // it.
                float x = -50 + 10.f * float(i), z = -50 + 10.f * float(j);
                box("Wall" + std::to_string(i * 10 + j), {x, 1.5f, z + 4}, {6, 3, 0.3f});
                box("Desk" + std::to_string(i * 10 + j), {x + 2, 0.4f, z}, {1, 0.8f, 0.6f});
                box("Door" + std::to_string(i * 10 + j), {x - 4, 1, z + 4}, {2, 2, 1}, true);
            }
        // Height grows by twice what the centre rises, so each step reaches down to the floor: k =
        // 7 is centred at 1.5 and 3 high, with its top at 3.
        for (int k = 0; k < 8; ++k)
            box("Stair" + std::to_string(k), {30, 0.1f + 0.2f * float(k), 20 + 0.4f * float(k)},
                {3, 0.2f + 0.4f * float(k), 0.4f});
        for (int n = 0; n < controllers; ++n) {
            GameObject& go = scene->CreateGameObject("Student" + std::to_string(n));
            // The square root keeps the crowd about equally dense from the middle outwards. With
            // 40 controllers, n = 10 stands at 3 + 45 * 0.5 = 25.5 m; r stays under 48, inside the
            // floor's 60.
            float a = float(n) * 2.39996f, r = 3 + 45 * std::sqrt(float(n) / float(controllers));
            go.transform().SetPosition({r * std::cos(a), 1, r * std::sin(a)});
            auto& cc = go.AddComponent<CharacterController>();
            cc.radius = 0.3f;
            cc.height = 1.6f;
            walkers.push_back(&cc);
        }
        // First-frame work is done here, before the caller starts timing.
        Engine::Instance().Frame(0.02);
    }
    ~School() { Engine::Instance().Reset(); }

    void Walk(int frame) {
        const float dt = 1.f / 60;
        for (size_t i = 0; i < walkers.size(); ++i) {
            // Walkers head different ways and turn 0.01 rad a frame. At 0.025 m a frame, an
            // unhindered one walks a circle of 2.5 m radius.
            float a = float(i) * 0.7f + float(frame) * 0.01f;
            walkers[i]->Move(Vector3(std::cos(a), 0, std::sin(a)) * (1.5f * dt));
            // A separate downward move at a steady 2 m/s, so each walker costs two Move calls a
            // frame.
            walkers[i]->Move({0, -2 * dt, 0});
        }
    }
    int Probe() {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < 40; ++i) {
            // The modulo reuses walkers when there are fewer than 40, and needs at least one. With
            // 400, only the first 40 cast rays.
            Vector3 o = walkers[size_t(i) % walkers.size()]->transform().position();
            float a = float(i) * 0.9f;
            hits += Physics::Raycast(o, {std::cos(a), 0, std::sin(a)}, 10, LayerMask::Everything, hit);
        }
        return hits;
    }
};

void BM_ControllersMove(benchmark::State& state) {
    School school(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) school.Walk(frame++);
}

void BM_Raycasts40(benchmark::State& state) {
    School school(int(state.range(0)));
    // Using the hit count keeps the compiler from dropping the casts. The number of rays is the
    // same at both sizes; only the crowd around them grows.
    for (auto _ : state) benchmark::DoNotOptimize(school.Probe());
}

void BM_FixedStep(benchmark::State& state) {
    School school(int(state.range(0)));
    auto& physics = school.scene->GetSystem<PhysicsWorld>();
    // Nobody calls Walk here, so this is the step for controllers left standing.
    for (auto _ : state) physics.FixedStep(0.02f);
}

// A whole frame's physics: every controller's two moves, 40 probes, one fixed step.
void BM_PhysicsFrame(benchmark::State& state) {
    School school(int(state.range(0)));
    auto& physics = school.scene->GetSystem<PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        school.Walk(frame++);
        benchmark::DoNotOptimize(school.Probe());
        physics.FixedStep(0.02f);
    }
}

}  // namespace

BENCHMARK(BM_ControllersMove)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycasts40)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFrame)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
