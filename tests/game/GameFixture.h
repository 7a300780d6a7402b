// A small school for game tests: a floor the navigation mesh covers, the player from her own
// prefab (wired to the school as the scene wires her), students on routes, and scripted keys.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/PlayerController.h"
#include "game/player/PlayerRaycast.h"
#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "game/violence/Carry.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "support/World.h"

namespace kokoro::test {

// Applies key changes at the start of the next frame, after the this-frame flags are cleared,
// as a player's keyboard would.
class Keys : public InputSource {
public:
    void Poll() override {
        for (KeyCode k : releaseNext_) Input::SetKey(k, false);
        releaseNext_.clear();
        for (auto& f : queued_) f();
        queued_.clear();
    }
    void Hold(KeyCode k) {
        queued_.push_back([k] { Input::SetKey(k, true); });
    }
    void Release(KeyCode k) {
        queued_.push_back([k] { Input::SetKey(k, false); });
    }
    void Press(KeyCode k) {
        Hold(k);
        queued_.push_back([this, k] { releaseNext_.push_back(k); });
    }

private:
    std::vector<std::function<void()>> queued_;
    std::vector<KeyCode> releaseNext_;
};

struct Student {
    GameObject* go;
    NPC* npc;
    KillNpc* kill;
    Carry* carry;
    Talk* talk;
    GameObject* hips;
    GameObject* marker;  // Talk._letraE, shown through its renderer
    GameObject* killPrompt;
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s, or enough of them to cover `seconds`.
    void Step(int frames = 1) { world->Step(frames); }
    void Run(float seconds) { world->Step(int(seconds * 60 + 0.5f)); }
    // Frames until the frame's game time reaches `t`: the first frame a routine waiting for `t`
    // resumes in.
    void StepTo(double t) {
        while (Time::timePrecise() < t) Step(1);
    }

    GameObject& MakePlayer(Vector3 at);
    Student MakeStudent(const std::string& name, Vector3 at, std::vector<Vector3> route);
    // A student from the prefab the school ships (her probe target, prompts and name label
    // as the scene has them), standing still at `at` facing -Z, toward a player south of her.
    Student MakeSchoolStudent(const std::string& name, Vector3 at);
    GameObject& Point(const std::string& name, Vector3 at);
    GameManager& MakeGameManager();
    // What the game-over view needs: a main camera, the camera rig and where the camera goes.
    void MakeGameOverView(GameManager& gm);

    // Pieces the missions' screens and volumes need: a canvas (made on first use) with labels
    // and images on it, the main camera, and a box trigger volume.
    GameObject& MakeCanvas();
    Text& MakeText(const std::string& name, GameObject* parent = nullptr);
    Image& MakeImage(const std::string& name, float width, float height, GameObject* parent = nullptr);
    Camera& MakeMainCamera(Vector3 at, Vector3 euler = {});
    GameObject& MakeTrigger(const std::string& name, Vector3 at, Vector3 size);

    std::unique_ptr<World> world;
    Keys keys;
    GameObject* player = nullptr;
    GameObject* cam = nullptr;
    PlayerController* controller = nullptr;
    CharacterController* cc = nullptr;
    Animator* playerAnim = nullptr;
    WeaponManager* weapons = nullptr;
    GameObject* knife = nullptr;  // floor weapon 1
    GameObject* bat = nullptr;    // floor weapon 2
    GameObject* handKnife = nullptr;
    GameObject* handBat = nullptr;
    GameObject* handDrop = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace kokoro::test
