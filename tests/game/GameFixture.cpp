// The small school.
#include "game/GameFixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavStatic.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenControls.h"
#include "runner/Types.h"

namespace kokoro::test {

// Wipes the state that outlives a test, such as input, settings and game-wide values, before it
// builds the world, so nothing one test leaves reaches the next. The world pointer is empty until
// this has run, so an overriding SetUp calls it before making any object.
void GameFixture::SetUp() {
    // Navigation caches go to a scratch folder, never into the working tree.
    static const std::string scratch = [] {
        // The process id keeps test programs that run side by side out of each other's folder. The
        // folder is made once and then shared by the tests of this process.
        std::string d = ::testing::TempDir() + "kokoro-game-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    Paths::SetDataDir(scratch);
    RegisterAllTypes();
    Application::Reset();
    Input::Reset();
    Joystick::Set(0, 0);
    SettingsStore::Instance().Clear();
    // Each test starts as the program does: every game-wide value at its default.
    Registry::Instance().ResetStatics();
    // Some tests call TearDown and SetUp again within one body, which gives the same fixture a
    // second world. Without this line MakeCanvas would hand out the canvas of the destroyed one.
    canvas = nullptr;
    Screen::SetHeadlessSize(1280, 720);
    world = std::make_unique<World>("School");
    Engine::Instance().AddSystem(&InputSystem::Instance());
    // The input system is a singleton and outlives the fixture that holds the keys, so TearDown
    // has to remove this source again.
    InputSystem::Instance().AddSource(&keys);
    // The helpers look up Weapon and Student by name, so the names have to be set before any of
    // them runs.
    world->scene().SetLayers({"Default", "Player", "Student", "Weapon"});

    auto& floor = world->Make("Floor");
    // The box is 0.2 thick with its centre at -0.1, which puts its top face at height 0: an object
    // placed with y 0 stands on the floor.
    floor.transform().localPosition = {0, -0.1f, 0};
    floor.AddComponent<BoxCollider>().size = {80, 0.2f, 80};
    floor.AddComponent<NavStatic>();
}

void GameFixture::TearDown() {
    InputSystem::Instance().RemoveSource(&keys);
    world.reset();
    Input::Reset();
    Application::Reset();
    // SetUp has no line for the time scale, so a test that slows or stops time relies on this one
    // to keep the next test at normal speed.
    Time::SetTimeScale(1);
}

GameObject& GameFixture::Point(const std::string& name, Vector3 at) {
    auto& p = world->Make(name);
    p.transform().SetPosition(at);
    return p;
}

// Fills the player pointers that the student and game manager helpers read, so a test that wants
// those wired to her calls this first.
GameObject& GameFixture::MakePlayer(Vector3 at) {
    // For a player at the origin this is (0, 2, -4), above and behind her. It is a bare object
    // without a Camera component, since the controller takes just a transform; MakeMainCamera
    // makes a real camera.
    cam = &Point("Camera", {at.x, at.y + 2, at.z - 4});
    // The player the game ships: assets/prefabs/Player.json, wired to this school's camera,
    // joystick and floor weapons as the school scene wires her.
    player = &SceneLoader::Instantiate(world->scene(), "Player");
    player->transform().SetPosition(at);
    cc = player->GetComponent<CharacterController>();
    playerAnim = player->GetComponent<Animator>();
    controller = player->GetComponent<PlayerController>();
    controller->cam = &cam->transform();
    controller->LeftJoystick = &world->Make("Joystick").AddComponent<OnScreenJoystick>();

    weapons = player->GetComponent<WeaponManager>();
    auto weapon = [&](const std::string& name, Vector3 p) -> GameObject& {
        auto& w = Point(name, p);
        w.layer = world->scene().NameToLayer("Weapon");
        return w;
    };
    knife = &weapon("Knife", {at.x + 3, 0, at.z});
    bat = &weapon("Bat", {at.x - 3, 0, at.z});
    // Knife is index 0 and bat index 1. The floor weapons and the prompts below are listed in the
    // same order, so keep the three lists in step.
    handKnife = weapons->_weaponsHand.at(0).get();
    handBat = weapons->_weaponsHand.at(1).get();
    handDrop = weapons->_handDrop.get();
    weapons->_weaponsFloor = {knife, bat};
    for (const char* n : {"KnifePrompt", "BatPrompt"}) {
        auto& prompt = Point(n, {});
        prompt.SetActive(false);
        weapons->_letra.emplace_back(&prompt);
    }
    return *player;
}

// Assembles a student part by part in code instead of from the prefab. The returned pointers refer
// to objects of the world and must not be used after TearDown.
Student GameFixture::MakeStudent(const std::string& name, Vector3 at, std::vector<Vector3> route) {
    Student s{};
    auto& go = world->Make(name);
    go.tag = "Studant";
    go.layer = world->scene().NameToLayer("Student");
    go.transform().SetPosition(at);
    s.go = &go;
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.6f;
    // With a height of 1.6 and the centre at 0.8 the capsule reaches from her feet at 0 to 1.6.
    capsule.center = {0, 0.8f, 0};
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.speed = 1;
    // From rest, 100 gives the speed of 1 after a hundredth of a second, less than one frame of
    // 1/60 s, so starting up barely shortens the way she walks.
    agent.acceleration = 100;
    agent.angularSpeed = 720;
    go.AddComponent<Animator>();

    // A small ragdoll: hips and a spine, each a body with a collider.
    auto bone = [&](const std::string& n, GameObject* parent, Vector3 local) -> GameObject& {
        auto& b = world->Make(n, parent);
        b.transform().localPosition = local;
        auto& c = b.AddComponent<CapsuleCollider>();
        c.radius = 0.12f;
        c.height = 0.5f;
        auto& rb = b.AddComponent<Rigidbody>();
        // Kinematic and without gravity, a bone stays where its parent carries it instead of
        // falling.
        rb.isKinematic = true;
        rb.useGravity = false;
        return b;
    };
    auto& hips = bone("Hips", &go, {0, 0.9f, 0});
    // Local to the hips, so the spine sits at 0.9 + 0.3 = 1.2 above her feet.
    bone("Spine", &hips, {0, 0.3f, 0});
    s.hips = &hips;

    s.kill = &go.AddComponent<KillNpc>();
    auto& killPos = world->Make("KillPos", &go);
    // Behind her back, and as her child it turns with her.
    killPos.transform().localPosition = {0, 0, -0.6f};
    s.kill->_killPos = &killPos.transform();
    s.killPrompt = &world->Make("KillPrompt", &go);
    s.killPrompt->SetActive(false);
    s.kill->_letra = s.killPrompt;

    s.talk = &go.AddComponent<Talk>();
    s.marker = &world->Make("Marker", &go);
    s.marker->transform().localPosition = {0, 2, 0};
    // The marker object stays active and just its renderer is off, unlike the kill prompt, which
    // is switched off as a whole object.
    s.marker->AddComponent<MeshRenderer>().enabled = false;
    s.talk->_letraE = s.marker;

    s.carry = &go.AddComponent<Carry>();
    s.carry->_hips = &hips;

    s.npc = &go.AddComponent<NPC>();
    // Slot 0 is the player, or null when MakePlayer has not run, so the route always begins at
    // slot 1.
    s.npc->_movePosition.emplace_back(player ? &player->transform() : nullptr);
    int i = 0;
    for (Vector3 p : route)
        s.npc->_movePosition.emplace_back(&Point(name + "Route" + std::to_string(i++), p).transform());
    return s;
}

Student GameFixture::MakeSchoolStudent(const std::string& name, Vector3 at) {
    GameObject& go = SceneLoader::Instantiate(world->scene(), "Student");
    go.name = name;
    go.transform().SetPosition(at);
    go.transform().SetEulerAngles({0, 180, 0});
    Student s{};
    s.go = &go;
    s.npc = go.GetComponent<NPC>();
    s.kill = go.GetComponent<KillNpc>();
    s.carry = go.GetComponent<Carry>();
    s.talk = go.GetComponent<Talk>();
    // The result is used at once, so the prefab must have a child named Hips.
    s.hips = &go.transform().Find("Hips")->gameObject();
    s.marker = s.talk->_letraE.get();
    s.killPrompt = s.kill->_letra.get();
    s.npc->_movePosition = {player ? &player->transform() : nullptr};  // no route: she stands
    return s;
}

// Takes the player and weapons as they are at this moment; a later MakePlayer does not reach a
// manager already made.
GameManager& GameFixture::MakeGameManager() {
    auto& gm = world->Make("GameManager").AddComponent<GameManager>();
    gm._weaponManager = weapons;
    gm._player = player;
    return gm;
}

GameObject& GameFixture::MakeCanvas() {
    if (!canvas) {
        canvas = &world->Make("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    return *canvas;
}

Text& GameFixture::MakeText(const std::string& name, GameObject* parent) {
    auto& go = world->Make(name, parent ? parent : &MakeCanvas());
    go.AddComponent<RectTransform>();
    return go.AddComponent<Text>();
}

Image& GameFixture::MakeImage(const std::string& name, float width, float height, GameObject* parent) {
    auto& go = world->Make(name, parent ? parent : &MakeCanvas());
    go.AddComponent<RectTransform>().sizeDelta = {width, height};
    return go.AddComponent<Image>();
}

Camera& GameFixture::MakeMainCamera(Vector3 at, Vector3 euler) {
    auto& go = Point("Main Camera", at);
    go.tag = "MainCamera";
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Camera>();
}

// The position is the centre of the box: at (0, 1, 0) with size 2 each way it spans heights 0 to
// 2.
GameObject& GameFixture::MakeTrigger(const std::string& name, Vector3 at, Vector3 size) {
    auto& go = Point(name, at);
    auto& box = go.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return go;
}

void GameFixture::MakeGameOverView(GameManager& gm) {
    // This already makes the main camera, so a test that also calls MakeMainCamera would have two
    // objects with that tag.
    MakeMainCamera({0, 5, -5});
    gm._freelook = &Point("Rig", {}).AddComponent<FreeLookCamera>();
    gm.camPosition = &Point("View", {0, 3, -3}).transform();
}

}  // namespace kokoro::test
