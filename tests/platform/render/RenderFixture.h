// Small worlds for the render tests and benchmark: a lit room with boxes, and capsule
// stand-ins for students (about eleven primitives each, as the procedural humanoid has).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace kokoro::test {

// Builds scenes by adding objects to a Scene the caller supplies; LitRoom alone makes its own and
// hands it over. Position and scale go in as local values, so a part given a parent is placed
// relative to it. The helpers return references, which lets a test go on adjusting what was added.
// Nothing here touches the engine: the test must pass the scene to it before drawing a frame.
inline MeshRenderer& Prim(Scene& s, const std::string& name, const char* mesh, Vector3 pos, Vector3 scale, Color c,
                          GameObject* parent = nullptr) {
    auto& go = s.CreateGameObject(name, parent);
    go.transform().localPosition = pos;
    go.transform().localScale = scale;
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color = c;
    return r;
}

inline Camera& AddCamera(Scene& s, Vector3 pos, Vector3 lookAt, const char* tag = "MainCamera") {
    auto& go = s.CreateGameObject("Main Camera");
    go.tag = tag;
    go.transform().SetPosition(pos);
    // Aims from where the camera stands, so the position has to be set first.
    go.transform().LookAt(lookAt);
    return go.AddComponent<Camera>();
}

// The default pitch of 50 degrees gives a box 1 high a shadow about 0.84 long (1 / tan 50),
// falling towards -X and +Z.
inline Light& AddSun(Scene& s, Vector3 euler = {50, -35, 0}) {
    auto& go = s.CreateGameObject("Sun");
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Light>();
}

// A student stand-in: hips, spine, head, hair, two-part arms and legs; about 1.6 tall.
inline GameObject& AddHumanoid(Scene& s, const std::string& name, Vector3 at, Color uniform) {
    // The root draws nothing; moving it carries the whole figure.
    auto& root = s.CreateGameObject(name);
    root.transform().localPosition = at;
    const Color skin{0.96f, 0.8f, 0.68f}, skirt{0.2f, 0.22f, 0.38f}, hair{0.18f, 0.12f, 0.1f};
    Prim(s, "Hips", "box", {0, 0.9f, 0}, {0.32f, 0.18f, 0.2f}, skirt, &root);
    Prim(s, "Spine", "capsule", {0, 1.18f, 0}, {0.3f, 0.22f, 0.2f}, uniform, &root);
    Prim(s, "Head", "sphere", {0, 1.5f, 0}, {0.24f, 0.26f, 0.24f}, skin, &root);
    Prim(s, "Hair", "sphere", {0, 1.54f, -0.02f}, {0.26f, 0.24f, 0.26f}, hair, &root);
    // Steps from -1 to 1, skipping 0: the left arm sits at x = -0.2, the left leg at -0.1.
    for (int side = -1; side <= 1; side += 2) {
        float x = 0.2f * float(side);
        std::string sfx = side < 0 ? "L" : "R";
        Prim(s, "UpperArm" + sfx, "capsule", {x, 1.2f, 0}, {0.08f, 0.14f, 0.08f}, uniform, &root);
        Prim(s, "LowerArm" + sfx, "capsule", {x, 0.95f, 0}, {0.07f, 0.13f, 0.07f}, skin, &root);
        Prim(s, "UpperLeg" + sfx, "capsule", {x * 0.5f, 0.62f, 0}, {0.11f, 0.18f, 0.11f}, skin, &root);
        Prim(s, "LowerLeg" + sfx, "capsule", {x * 0.5f, 0.24f, 0}, {0.1f, 0.2f, 0.1f}, Color{0.1f, 0.1f, 0.12f}, &root);
    }
    return root;
}

// A classroom-sized room, open to the sky, with desks and two students.
inline std::unique_ptr<Scene> LitRoom() {
    auto s = std::make_unique<Scene>("Room");
    // Centred half its thickness down, so the top lies at y = 0, where the figures and desks
    // stand.
    Prim(*s, "Floor", "box", {0, -0.05f, 0}, {14, 0.1f, 14}, Color{0.72f, 0.62f, 0.48f});
    Prim(*s, "WallBack", "box", {0, 1.5f, 7}, {14, 3, 0.2f}, Color{0.93f, 0.9f, 0.82f});
    Prim(*s, "WallLeft", "box", {-7, 1.5f, 0}, {0.2f, 3, 14}, Color{0.9f, 0.86f, 0.78f});
    // Its back, at z = 6.875, stays 0.025 clear of the wall's face at 6.9, so the two never share
    // a plane.
    Prim(*s, "Board", "box", {0, 1.6f, 6.85f}, {4, 1.2f, 0.05f}, Color{0.16f, 0.32f, 0.24f});
    for (int i = 0; i < 3; ++i)
        Prim(*s, "Desk" + std::to_string(i), "box", {-3.f + 3.f * float(i), 0.4f, 2}, {1.2f, 0.8f, 0.7f},
             Color{0.62f, 0.42f, 0.26f});
    AddHumanoid(*s, "Sakura", {-1.5f, 0, 0}, Color{0.95f, 0.95f, 0.97f});
    AddHumanoid(*s, "Rival1", {1.5f, 0, -0.5f}, Color{0.85f, 0.35f, 0.45f});
    AddSun(*s);
    // Stands just past the floor's edge at z = -7, on a side without a wall.
    AddCamera(*s, {0, 4, -8}, {0, 0.8f, 1.5f});
    return s;
}

}  // namespace kokoro::test
