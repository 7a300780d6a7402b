// A tiny scene for physics tests: boxes, bodies and controllers in a few lines, stepped by the
// real frame loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kokoro::test {

class PhysicsFixture : public ::testing::Test {
protected:
    Scene* scene = nullptr;

    void SetUp() override {
        Engine::Instance().Reset();
        auto s = std::make_unique<Scene>("PhysicsTest");
        s->SetLayers({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Player", "Student"});
        scene = s.get();
        Engine::Instance().SetScene(std::move(s));
    }
    void TearDown() override { Engine::Instance().Reset(); }

    PhysicsWorld& physics() { return scene->GetSystem<PhysicsWorld>(); }

    BoxCollider& Box(const std::string& name, Vector3 pos, Vector3 size, GameObject* parent = nullptr) {
        GameObject& go = scene->CreateGameObject(name, parent);
        go.transform().SetPosition(pos);
        auto& b = go.AddComponent<BoxCollider>();
        b.size = size;
        return b;
    }

    // A floor whose top is at y = 0.
    BoxCollider& Floor(float half = 50) { return Box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }

    CharacterController& Controller(const std::string& name, Vector3 feet) {
        GameObject& go = scene->CreateGameObject(name);
        go.transform().SetPosition(feet + Vector3(0, 1, 0));
        return go.AddComponent<CharacterController>();
    }

    // A student's bone while she walks: a kinematic body whose capsule is switched off.
    CapsuleCollider& ParkedBone(Vector3 at) {
        GameObject& go = scene->CreateGameObject("Bone");
        go.transform().SetPosition(at);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.f;
        go.AddComponent<Rigidbody>().isKinematic = true;
        capsule.enabled = false;
        return capsule;
    }

    // Frames of 0.02 s: one physics step each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Instance().Frame(0.02);
    }
};

}  // namespace kokoro::test
