// The animator: parameters, transitions and cross-fades, events, layers, and letting go of bones.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "support/World.h"

namespace kokoro {
namespace {

namespace fs = std::filesystem;

// Writes clips and controllers into a scratch assets folder for one test.
class AnimAssets {
public:
    // The folder name carries the process id and the running test's name, so test processes
    // running side by side, or two differently named tests in one process, do not write over each
    // other's files.
    AnimAssets() {
        dir_ = fs::temp_directory_path() / ("kokoro_anim_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "anim" / "clips");
        SceneLoader::SetAssetsDir(dir_.string());
        // Tests reuse clip names with different contents: "Side" or "Walk" in one test is not the
        // clip of that name in another. A clip cached under the same name must not answer for the
        // file this test is about to write.
        AnimClip::ClearCache();
    }
    // The assets folder setting is global, so it goes back to the game's own folder for whatever
    // test runs next in this process. The cache is cleared too, so that no scratch clip outlives
    // its file.
    ~AnimAssets() {
        SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
        AnimClip::ClearCache();
        fs::remove_all(dir_);
    }
    // Clips go under anim/clips and controllers directly under anim. A controller refers to a clip
    // by the bare name given here, without folder or extension.
    void Clip(const std::string& name, const std::string& json) {
        Write(dir_ / "anim" / "clips" / (name + ".json"), json);
    }
    void Controller(const std::string& name, const std::string& json) { Write(dir_ / "anim" / (name + ".json"), json); }

private:
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // file can be read as soon as this returns. A failed open throws nothing here; it would show
    // up later as an asset that does not load.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    fs::path dir_;
};

// A head held at a fixed yaw: the easiest pose to read back.
std::string HeadYaw(float yaw, float length = 1, bool loop = true) {
    // A single key at time 0 makes the pose the same over the whole length, so the yaw read back
    // depends on blending and not on where in the clip a frame lands.
    return "{ \"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
           ", \"keys\": [ { \"t\": 0, \"pose\": { \"Head\": [0, " + std::to_string(yaw) + ", 0] } } ] }";
}

// Reads the yaw in degrees, folded to the range above -180 up to 180: a head turned to -60 may
// come back as 300, and 300 - 360 gives -60 again. The character needs a direct child called Head,
// because the result of Find is used without a null check.
float HeadYawOf(GameObject& character) {
    Transform* head = character.transform().Find("Head");
    float y = head->localRotation.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// Counts the animation events that reach its object.
class StepCounter : public Component {
public:
    int steps = 0;
    // The game time at which each call arrived, in order of arrival; it has one entry per count in
    // steps.
    std::vector<float> times;
    void Step() {
        ++steps;
        times.push_back(Time::time());
    }
    // The name given here is the one a clip's event uses in its "op" field, so the two strings
    // must stay the same.
    static void Describe(Schema<StepCounter>& s) { s.Op("Step", &StepCounter::Step); }
};

// Member order matters: assets is built before world and destroyed after it, so the scratch folder
// exists for as long as any object in the world might load from it. The two pointers refer to
// objects living in the world and stay null until Make is called.
struct AnimatorFixture : ::testing::Test {
    AnimAssets assets;
    test::World world;
    GameObject* character = nullptr;
    Animator* anim = nullptr;

    void SetUp() override { RegisterAnimTypes(); }
    // A character with a head bone and an animator on the given controller.
    Animator& Make(const std::string& controller) {
        // The head is made before the first step so there is a bone to pose. The controller name
        // can be set after the component is added because loading waits for a world step; tests
        // use that gap to set parameters before the controller is known.
        character = &world.Make("Girl");
        world.Make("Head", character);
        anim = &character->AddComponent<Animator>();
        anim->controller = controller;
        return *anim;
    }
};

TEST_F(AnimatorFixture, UnknownParametersReadFalseAndZeroAndAreMadeOnSet) {
    assets.Clip("Still", HeadYaw(0));
    assets.Controller("C", R"({ "parameters": { "Sit": true, "Move": 0.5 },
        "layers": [ { "default": "S", "states": { "S": { "clip": "Still" } } } ] })");
    Animator& a = Make("C");
    // Reading an unknown name must not create it, which is why HasParameter is asked after the two
    // reads.
    EXPECT_FALSE(a.GetBool("Nope"));
    EXPECT_EQ(a.GetFloat("Nope"), 0.f);
    EXPECT_FALSE(a.HasParameter("Nope"));
    a.SetBool("Hi", true);
    a.SetFloat("Speed", 2.5f);
    EXPECT_TRUE(a.GetBool("Hi"));
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    // This first step loads the controller. Hi and Speed were set by code before it and must
    // survive the load, next to the defaults of Sit and Move.
    world.Step();
    // The controller's defaults fill in what code has not set, and the dump field shows them all.
    EXPECT_TRUE(a.GetBool("Sit"));
    EXPECT_EQ(a.GetFloat("Move"), 0.5f);
    EXPECT_EQ(Registry::Instance().Dump(a)["parameters"],
              nlohmann::json({"Hi=true", "Move=0.5", "Sit=true", "Speed=2.5"}));
}

// A name the controller lacks is told once, however many animators share the controller and
// however often code asks, whether it was asked before the controller loaded or after.
TEST_F(AnimatorFixture, AParameterTheControllerLacksIsLoggedOnce) {
    assets.Clip("Still", HeadYaw(0));
    assets.Controller("C", R"({ "parameters": { "Sit": false, "Move": 0 },
        "layers": [ { "default": "S", "states": { "S": { "clip": "Still" } } } ] })");
    Animator& a = Make("C");
    GameObject& other = world.Make("Other");
    Animator& b = other.AddComponent<Animator>();
    b.controller = "C";
    a.parameters = {"Mood=true"};
    // Collects the matching log lines, oldest first. The log is shared by the whole process, so
    // the count taken before the test acts is later used to cut off lines that earlier tests left
    // at the front.
    auto told = [] {
        std::vector<std::string> lines;
        for (const std::string& l : Log::dumpLines())
            if (l.find("has no parameter") != std::string::npos) lines.push_back(l);
        return lines;
    };
    size_t before = told().size();
    a.SetBool("Sitt", true);  // before the controller is loaded
    a.SetBool("Sit", true);
    // Nothing can be told yet: until the controller is loaded there is no list of names to check
    // Sitt against.
    EXPECT_EQ(told().size(), before);
    world.Step();
    // Both animators ask for both misspelt names, by reading and by setting, for three rounds.
    // Move and Sit are in the controller and must add no line.
    for (int i = 0; i < 3; ++i) {
        a.GetBool("Sitt");
        b.SetBool("Sitt", false);
        a.SetFloat("Mov", 1);
        b.GetFloat("Mov");
        a.SetFloat("Move", 1);
        b.GetBool("Sit");
        world.Step();
    }
    std::vector<std::string> lines = told();
    lines.erase(lines.begin(), lines.begin() + long(before));
    // The order follows when each name is first checked: Sitt was set by code before the load,
    // Mood came from the scene's values, and Mov was first asked for after the load. The lines
    // name Girl because her animator meets each of them first; the other animator's requests for
    // Sitt and Mov stay silent.
    EXPECT_EQ(lines, (std::vector<std::string>{"warn: Girl: Animator controller 'C' has no parameter 'Sitt'",
                                               "warn: Girl: Animator controller 'C' has no parameter 'Mood'",
                                               "warn: Girl: Animator controller 'C' has no parameter 'Mov'"}));
    // Asking still behaves as before: the name is made on set and read back.
    EXPECT_TRUE(a.GetBool("Sitt"));
    EXPECT_EQ(a.GetFloat("Mov"), 1.f);
    // The warning is shared between animators but the values are not: b only ever read Mov, so it
    // still sees zero although a set it to 1.
    EXPECT_EQ(b.GetFloat("Mov"), 0.f);
}

// The dump field is written when a dump reads it: it shows the values of that moment however
// many frames changed them since the last dump, and a parameter made since.
TEST_F(AnimatorFixture, DumpedParametersFollowEveryChange) {
    assets.Clip("Still", HeadYaw(0));
    assets.Controller("C", R"({ "parameters": { "Move": 0 },
        "layers": [ { "default": "S", "states": { "S": { "clip": "Still" } } } ] })");
    Animator& a = Make("C");
    world.Step();
    EXPECT_EQ(Registry::Instance().Dump(a)["parameters"], nlohmann::json({"Move=0"}));
    // These values are exact in binary, so the dumped text has no rounding digits. No dump is
    // taken inside the loop, so the next one has to skip over 0.25 and 1.5 and show the last
    // value.
    for (float move : {0.25f, 1.5f, 0.75f}) {
        a.SetFloat("Move", move);
        world.Step();
    }
    EXPECT_EQ(Registry::Instance().Dump(a)["parameters"], nlohmann::json({"Move=0.75"}));
    // There is no step between this call and the dump, so the new parameter has to appear without
    // waiting for a frame.
    a.SetBool("Sit", true);
    EXPECT_EQ(Registry::Instance().Dump(a)["parameters"], nlohmann::json({"Move=0.75", "Sit=true"}));
    a.SetFloat("Move", 0.75f);  // the same value: nothing to write again
    a.SetBool("Sit", false);
    EXPECT_EQ(Registry::Instance().Dump(a)["parameters"], nlohmann::json({"Move=0.75", "Sit=false"}));
}

// Code wins over the scene's values, and those win over the controller's defaults. Sit is false by
// default and true in the scene, so it reads true. Hi is true in the scene but code set it to
// false, so it stays false. Move is not in the controller at all, and the scene's value still
// creates it.
TEST_F(AnimatorFixture, SceneValuesStartParametersUnlessCodeSetThemFirst) {
    assets.Clip("Still", HeadYaw(0));
    assets.Controller("C", R"({ "parameters": { "Sit": false, "Hi": false },
        "layers": [ { "default": "S", "states": { "S": { "clip": "Still" } } } ] })");
    Animator& a = Make("C");
    // Each entry is a name and a value joined by an equals sign; the text of the value decides the
    // kind, so "true" makes a bool and "1.5" a float.
    a.parameters = {"Sit=true", "Hi=true", "Move=1.5"};
    a.SetBool("Hi", false);
    world.Step();
    EXPECT_TRUE(a.GetBool("Sit"));
    EXPECT_FALSE(a.GetBool("Hi"));
    EXPECT_EQ(a.GetFloat("Move"), 1.5f);
}

// Idle (head 0) to Turned (head 90) on a bool, cross-faded over 0.5 s; Turned to Fast on a float
// above 1; Fast back to Idle when it drops below 0.5; Once (not looping) leaves by its exit time.
struct StateMachine : AnimatorFixture {
    // The base SetUp runs first so the animation types are registered before Make adds an
    // Animator. The four clips hold clearly different yaws (0, 90, -60 and 30), so the head angle
    // shows which state is posing or how far a fade has come.
    void SetUp() override {
        AnimatorFixture::SetUp();
        assets.Clip("Idle", HeadYaw(0));
        assets.Clip("Turned", HeadYaw(90));
        assets.Clip("Fast", HeadYaw(-60));
        assets.Clip("Once", HeadYaw(30, 0.5f, false));
        assets.Controller("Machine", R"({
          "parameters": { "Go": false, "Speed": 0, "Wave": false },
          "layers": [ { "name": "Base", "default": "Idle",
            "states": { "Idle": { "clip": "Idle" }, "Turned": { "clip": "Turned" },
                        "Fast": { "clip": "Fast" }, "Once": { "clip": "Once" } },
            "transitions": [
              { "from": "Idle", "to": "Turned", "when": [ { "bool": "Go", "is": true } ], "fade": 0.5 },
              { "from": "Turned", "to": "Fast", "when": [ { "float": "Speed", "greater": 1 } ], "fade": 0 },
              { "from": "Fast", "to": "Idle", "when": [ { "float": "Speed", "less": 0.5 } ], "fade": 0 },
              { "from": "Any", "to": "Once", "when": [ { "bool": "Wave", "is": true } ], "fade": 0 },
              { "from": "Once", "to": "Idle", "exitTime": 1, "fade": 0 } ] } ] })");
        Make("Machine");
    }
};

// The blend is linear in time: 0.1 s of 0.5 s is a fifth of 90, or 18 degrees; 0.3 s gives 54; at
// 0.5 s the fade is over and the head is at 90. The current state is already the target from the
// first frame of the fade.
TEST_F(StateMachine, BoolTransitionCrossFadesOverItsDuration) {
    world.Step(3, 0.1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(HeadYawOf(*character), 0, 0.01);
    anim->SetBool("Go", true);
    world.Step(1, 0.1);  // the fade starts and runs 0.1 s of its 0.5 s this frame
    EXPECT_EQ(anim->GetCurrentStateName(), "Turned");
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_NEAR(HeadYawOf(*character), 18, 0.5);
    world.Step(2, 0.1);
    EXPECT_NEAR(HeadYawOf(*character), 54, 0.5);
    world.Step(2, 0.1);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(HeadYawOf(*character), 90, 0.01);
}

TEST_F(StateMachine, FloatConditionsAreStrictAndTransitionsChain) {
    anim->SetBool("Go", true);
    // One second is well past the 0.5 s fade, so the cases start from a settled Turned state.
    world.Step(10, 0.1);
    struct Case {
        float speed;
        const char* state;
    };
    // 1 is not greater than 1; 0.5 is not less than 0.5.
    for (Case c : {Case{1.f, "Turned"}, Case{1.01f, "Fast"}, Case{0.5f, "Fast"}, Case{0.49f, "Idle"}}) {
        anim->SetFloat("Speed", c.speed);
        anim->SetBool("Go", false);
        world.Step(1, 0.1);
        EXPECT_EQ(anim->GetCurrentStateName(), c.state) << "Speed " << c.speed;
    }
}

TEST_F(StateMachine, ExitTimeLeavesAClipThatDoesNotLoop) {
    anim->SetBool("Wave", true);
    world.Step(1, 0.1);
    // Wave must be off again before the exit: its transition starts from Any, so while it is true
    // it could send the machine back into Once.
    anim->SetBool("Wave", false);
    EXPECT_EQ(anim->GetCurrentStateName(), "Once");
    world.Step(3, 0.1);  // 0.4 s of a 0.5 s clip
    EXPECT_EQ(anim->GetCurrentStateName(), "Once");
    EXPECT_NEAR(HeadYawOf(*character), 30, 0.01);
    // This brings the time in the state to about 0.6 s, past the 0.5 s length that exit time 1
    // stands for. The second step leaves room for rounding in the summed 0.1 s steps.
    world.Step(2, 0.1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
}

TEST_F(StateMachine, NothingMovesWhileTimeStands) {
    anim->SetBool("Go", true);
    world.Step(1, 0.1);
    float yaw = HeadYawOf(*character);
    // Stops time while the fade is a fifth done, so both the pose and the fade itself have to
    // stand still over the twenty frames.
    Time::SetTimeScale(0);
    world.Step(20, 0.1);
    EXPECT_NEAR(HeadYawOf(*character), yaw, 1e-3);
    EXPECT_TRUE(anim->IsInTransition());
    // The time scale is global and later tests rely on 1. The checks above are EXPECT and not
    // ASSERT, so this line is reached even when one of them fails.
    Time::SetTimeScale(1);
}

TEST_F(StateMachine, InterruptedFadeStartsFromTheShownPose) {
    anim->SetBool("Go", true);
    world.Step(2, 0.1);  // 40 % of the way from 0 to 90
    // An ASSERT, because the numbers below are worked out from 36 and mean nothing if the fade is
    // elsewhere.
    ASSERT_NEAR(HeadYawOf(*character), 36, 0.5);
    anim->SetFloat("Speed", 0.7f);  // keeps Fast from falling back to Idle
    anim->CrossFade("Fast", 1.0f);  // toward -60, from 36: no jump back to either end
    // A tiny step shows the start of the new fade: 0.0001 of the 96 degrees from 36 to -60 is too
    // little to see, so the head must still be at 36. Half a second later it is at 36 - 48 = -12,
    // and the last six steps run past the full second.
    world.Step(1, 0.0001);
    EXPECT_NEAR(HeadYawOf(*character), 36, 0.5);
    world.Step(5, 0.1);
    EXPECT_NEAR(HeadYawOf(*character), -12, 0.5);
    world.Step(6, 0.1);
    EXPECT_NEAR(HeadYawOf(*character), -60, 0.01);
}

TEST_F(AnimatorFixture, EventFiresOncePerLoopAtItsTime) {
    // StepCounter belongs to this test file, so it is registered here and again in the blend test;
    // either test can then run alone or in another order.
    Registry::Instance().Register<StepCounter>("StepCounter");
    assets.Clip("Walk", R"({ "length": 1, "loop": true,
        "keys": [ { "t": 0, "pose": { "Head": [0, 0, 0] } } ],
        "events": [ { "t": 0.25, "op": "Step" } ] })");
    assets.Controller("Walker", R"({ "layers": [ { "default": "Walk", "states": { "Walk": { "clip": "Walk" } } } ] })");
    Animator& a = Make("Walker");
    auto& counter = character->AddComponent<StepCounter>();
    std::vector<std::string> heard;
    // An event reaches two places: the op of that name on the character's component, and the
    // listeners here, which receive the op's name as their argument.
    a.events.AddListener([&](const Arg& v) { heard.push_back(ArgToString(v)); });
    world.Step(180, 1.0 / 60);  // three seconds
    // An ASSERT, because the loop below indexes the first three recorded times.
    ASSERT_EQ(counter.steps, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"Step", "Step", "Step"}));
    // An event fires on the first frame at or past its time, so the recorded time trails a little.
    // For the first loop the middle is 0.25 s plus one frame, about 0.267 s, give or take one and
    // a half frames.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(counter.times[size_t(i)], 0.25 + i + 1.0 / 60, 1.5 / 60) << i;
}

// Move at 1.5 lies halfway between the motions at 1 and 2, so the cycle is (1 + 0.5) / 2 = 0.75 s
// and the yaw (0 + 40) / 2 = 20. Both clips place Step at half their length, which is 0.375 s and
// then 1.125 s, so one second holds one event. If both motions fired, the count would be 2.
TEST_F(AnimatorFixture, BlendEventsComeFromTheLeadingMotionOnly) {
    Registry::Instance().Register<StepCounter>("StepCounter");
    const char* walk = R"({ "length": 1, "keys": [ { "t": 0, "pose": { "Head": [0, 0, 0] } } ],
        "events": [ { "t": 0.5, "op": "Step" } ] })";
    assets.Clip("WalkA", walk);
    assets.Clip("RunA", R"({ "length": 0.5, "keys": [ { "t": 0, "pose": { "Head": [0, 40, 0] } } ],
        "events": [ { "t": 0.25, "op": "Step" } ] })");
    assets.Controller("Blend", R"({ "parameters": { "Move": 1.5 }, "layers": [ { "default": "M",
        "states": { "M": { "blend": "Move", "motions": [ { "clip": "WalkA", "at": 1 }, { "clip": "RunA", "at": 2 } ] } } } ] })");
    Make("Blend");
    auto& counter = character->AddComponent<StepCounter>();
    world.Step(60, 1.0 / 60);  // halfway: the cycle is 0.75 s long, so one second is 1.33 cycles
    EXPECT_EQ(counter.steps, 1);
    EXPECT_NEAR(HeadYawOf(*character), 20, 0.5);
}

// Layer 0 holds the head at 0 and layer 1 at 90, so the yaw is 90 times the weight: 0.5 gives 45.
// Weights outside 0 to 1 are limited in the blend, yet GetLayerWeight returns the number as it was
// set: 100 still poses 90 and reads back 100.
TEST_F(AnimatorFixture, LayerWeightBlendsAMaskedLayerOverTheBase) {
    assets.Clip("Front", HeadYaw(0));
    assets.Clip("Side", HeadYaw(90));
    assets.Controller("Layers", R"({ "layers": [
        { "name": "Base", "default": "F", "states": { "F": { "clip": "Front" } } },
        { "name": "Look", "weight": 0, "mask": ["Head"], "default": "S", "states": { "S": { "clip": "Side" } } } ] })");
    Animator& a = Make("Layers");
    world.Step();
    EXPECT_EQ(a.layerCount(), 2);
    struct Case {
        float weight;
        float yaw;
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}, Case{100, 90}, Case{-3, 0}}) {
        a.SetLayerWeight(1, c.weight);
        world.Step();
        EXPECT_EQ(a.GetLayerWeight(1), c.weight);
        EXPECT_NEAR(HeadYawOf(*character), c.yaw, 0.05) << "weight " << c.weight;
    }
}

TEST_F(AnimatorFixture, DisabledOrInactiveAnimatorLeavesItsBonesAlone) {
    assets.Clip("Side", HeadYaw(90));
    assets.Controller("C", R"({ "layers": [ { "default": "S", "states": { "S": { "clip": "Side" } } } ] })");
    Animator& a = Make("C");
    world.Step();
    Transform* head = character->transform().Find("Head");
    // The first round switches the object off and the second the component. Both are switched on
    // again at the end of a round, whichever was off, so the second round starts from a working
    // animator.
    for (int disable = 0; disable < 2; ++disable) {
        if (disable) a.enabled = false;
        else character->SetActive(false);
        // The hand-made pose differs from the clip in both axis and position, so a single frame of
        // posing during the five steps would show.
        head->localRotation = Quaternion::Euler(10, 0, 0);
        head->localPosition = {0, 2, 0};
        world.Step(5);
        EXPECT_NEAR(head->localRotation.eulerAngles().x, 10, 1e-3);
        EXPECT_EQ(head->localPosition, Vector3(0, 2, 0));
        a.enabled = true;
        character->SetActive(true);
        world.Step();
        EXPECT_NEAR(HeadYawOf(*character), 90, 0.01);
        EXPECT_EQ(head->localPosition, Vector3::zero());  // posing again puts the bone back in place
    }
}

TEST_F(AnimatorFixture, MissingControllerPosesNothingAndSaysSoOnce) {
    // With no such file in the scratch folder the asset stays null, the state name is empty, and
    // the head keeps the 33 degrees given by hand through three frames.
    Animator& a = Make("NoSuchController");
    Transform* head = character->transform().Find("Head");
    head->localRotation = Quaternion::Euler(0, 33, 0);
    world.Step(3);
    EXPECT_EQ(a.controllerAsset(), nullptr);
    EXPECT_NEAR(HeadYawOf(*character), 33, 1e-3);
    EXPECT_EQ(a.GetCurrentStateName(), "");
}

TEST(AnimAssetFiles, MalformedControllersAreRefusedWithTheFault) {
    AnimAssets assets;
    // A real clip for the cases to name, so that each fails for its own fault and not for want of
    // a clip.
    assets.Clip("Still", HeadYaw(0));
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each row pairs a broken controller with a piece of text the error must contain, so a refusal
    // for some other reason does not pass. A state with an empty body is allowed; the last three
    // rows use it to put the fault in the transition alone.
    const Case cases[] = {
        {"[1]", "JSON object"},
        {R"({ "layers": [] })", "layers"},
        {R"({ "layers": [ { "default": "X", "states": { "S": { "clip": "Still" } } } ] })", "default state 'X'"},
        {R"({ "layers": [ { "default": "S", "states": { "S": { "clip": "Nope" } } } ] })", "clip 'Nope'"},
        {R"({ "layers": [ { "default": "S", "states": { "S": { "clip": "Still", "spede": 2 } } } ] })", "'spede'"},
        {R"({ "layers": [ { "default": "S", "states": { "S": {} },
            "transitions": [ { "from": "S", "to": "S", "when": [ { "bool": "Ghost", "is": true } ] } ] } ] })",
         "unknown parameter 'Ghost'"},
        {R"({ "parameters": { "Move": 0 }, "layers": [ { "default": "S", "states": { "S": {} },
            "transitions": [ { "from": "S", "to": "S", "when": [ { "bool": "Move", "is": true } ] } ] } ] })",
         "is a float"},
        {R"({ "layers": [ { "default": "S", "states": { "S": {} }, "transitions": [ { "from": "S", "to": "S" } ] } ] })",
         "conditions or an exit time"},
    };
    for (const Case& c : cases) {
        try {
            AnimController::Parse(c.text, "Bad");
            // Reached only when Parse did not throw, which is itself the failure.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // In order: a zero length, no keys at all, a key at 2 s in a 1 s clip, and a rotation with two
    // numbers in place of three.
    const char* badClips[] = {R"({ "length": 0, "keys": [ { "t": 0 } ] })", R"({ "length": 1, "keys": [] })",
                              R"({ "length": 1, "keys": [ { "t": 2, "pose": {} } ] })",
                              R"({ "length": 1, "keys": [ { "t": 0, "pose": { "Head": [1, 2] } } ] })"};
    for (const char* text : badClips) EXPECT_ANY_THROW(AnimClip::Parse(text, "Bad")) << text;
}

// ---- the humanoid rig -----------------------------------------------------------------------

TEST(HumanoidRigTest, BuildsElevenBonesUnderTheirParentsWithSchoolgirlProportions) {
    test::World world;
    GameObject& girl = world.Make("Girl");
    auto& rig = girl.AddComponent<HumanoidRig>();
    world.Step();
    struct Case {
        const char* path;
        float worldY;
    };
    // Heights in the world add up along the path: hips 0.88, spine 0.12 above at 1.0, head 0.42
    // above that at 1.42. The lower arm hangs 0.28 below the upper arm, and the lower leg 0.42
    // below the upper leg. They hold for the rig's default height.
    const Case cases[] = {
        {"Hips", 0.88f},
        {"Hips/Spine", 1.0f},
        {"Hips/Spine/Head", 1.42f},
        {"Hips/Spine/UpperArm.L", 1.38f},
        {"Hips/Spine/UpperArm.L/LowerArm.L", 1.10f},
        {"Hips/Spine/UpperArm.R", 1.38f},
        {"Hips/Spine/UpperArm.R/LowerArm.R", 1.10f},
        {"Hips/UpperLeg.L", 0.84f},
        {"Hips/UpperLeg.L/LowerLeg.L", 0.42f},
        {"Hips/UpperLeg.R", 0.84f},
        {"Hips/UpperLeg.R/LowerLeg.R", 0.42f},
    };
    for (const Case& c : cases) {
        Transform* t = girl.transform().Find(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_NEAR(t->position().y, c.worldY, 1e-4) << c.path;
    }
    EXPECT_LT(girl.transform().Find("Hips/Spine/UpperArm.L")->position().x, 0);  // left is -X
    EXPECT_LT(girl.transform().Find("Hips/UpperLeg.L")->position().x, 0);
    size_t objects = world.scene().objects().size();
    EXPECT_TRUE(rig.Build());
    EXPECT_EQ(world.scene().objects().size(), objects);  // a second build finds, never duplicates
}

TEST(HumanoidRigTest, FindsBonesAPrefabListsAndKeepsTheirChildrenAndIndices) {
    test::World world;
    GameObject& girl = world.Make("Girl");
    world.Make("Marker", &girl);  // child 0 stays child 0
    GameObject& hips = world.Make("Hips", &girl);
    hips.transform().localPosition = {0, 0.9f, 0};
    GameObject& skirt = world.Make("Skirt", &hips);
    auto& rig = girl.AddComponent<HumanoidRig>();
    // Setting the height after adding the component still counts, because it is read when the
    // bones are built in the step below.
    rig.height = 1.8f;
    world.Step();
    EXPECT_EQ(girl.transform().GetChild(0)->gameObject().name, "Marker");
    EXPECT_EQ(rig.Bone("Hips"), &hips.transform());
    EXPECT_EQ(hips.transform().localPosition, Vector3(0, 0.9f, 0));
    EXPECT_EQ(skirt.transform().parent(), &hips.transform());
    // The hips keep the prefab's 0.9 unscaled, while the spine and head offsets made by the rig
    // grow by 1.8 / 1.6 = 1.125: 0.9 + 0.54 * 1.125 = 1.5075.
    EXPECT_NEAR(rig.Bone("Head")->position().y, 0.9f + (0.12f + 0.42f) * 1.8f / 1.6f, 1e-4);
}

// A prefab names its bones (to hang looks and ragdoll pieces on them) and leaves their places to
// the rig: a listed bone at its parent's origin takes the rest layout, at the rig's height.
TEST(HumanoidRigTest, ListedBonesWithoutAPlaceTakeTheRestLayout) {
    test::World world;
    GameObject& girl = world.Make("Girl");
    GameObject& hips = world.Make("Hips", &girl);
    GameObject& spine = world.Make("Spine", &hips);
    GameObject& legL = world.Make("UpperLeg.L", &hips);
    legL.transform().localPosition = {-0.1f, -0.05f, 0};  // placed by the prefab: kept
    auto& rig = girl.AddComponent<HumanoidRig>();
    rig.height = 1.8f;
    world.Step();
    // The rest layout is written for a height of 1.6, so at 1.8 the offsets grow by 1.125: hips
    // 0.99, spine 0.135 and head 0.4725. The leg's own offset is not scaled, since the prefab
    // placed it.
    const float k = 1.8f / 1.6f;
    EXPECT_EQ(hips.transform().localPosition, Vector3(0, 0.88f * k, 0));
    EXPECT_EQ(spine.transform().localPosition, Vector3(0, 0.12f * k, 0));
    EXPECT_EQ(legL.transform().localPosition, Vector3(-0.1f, -0.05f, 0));
    EXPECT_EQ(rig.Bone("Head")->localPosition, Vector3(0, 0.42f * k, 0));  // made by the rig
    // Later builds find the bones where the game left them, even at an origin.
    spine.transform().localPosition = Vector3::zero();
    EXPECT_TRUE(rig.Build());
    EXPECT_EQ(spine.transform().localPosition, Vector3::zero());
}

TEST(HumanoidRigTest, BoneUnderTheWrongParentIsReportedNotDuplicated) {
    test::World world;
    GameObject& girl = world.Make("Girl");
    GameObject& hips = world.Make("Hips", &girl);
    world.Make("Head", &hips);  // belongs under Spine
    auto& rig = girl.AddComponent<HumanoidRig>();
    world.Step();
    // The misplaced head makes the build fail as a whole and leaves Bone returning null for it; no
    // second Head appears under Spine, where it would compete with the prefab's.
    EXPECT_FALSE(rig.Build());
    EXPECT_EQ(rig.Bone("Head"), nullptr);
    EXPECT_EQ(girl.transform().Find("Hips/Spine/Head"), nullptr);
}

// ---- the legacy animation -------------------------------------------------------------------

TEST_F(AnimatorFixture, LegacyAnimationPlaysANamedClipOnceOverTheAnimator) {
    assets.Clip("Front", HeadYaw(0));
    assets.Clip("Stab", HeadYaw(45, 0.5f, false));
    assets.Controller("C", R"({ "layers": [ { "default": "F", "states": { "F": { "clip": "Front" } } } ] })");
    Make("C");
    auto& legacy = character->AddComponent<Animation>();
    legacy.clips = {"Stab"};
    // A name that is not in the clips list is refused and starts nothing.
    EXPECT_FALSE(legacy.Play("Hug"));
    EXPECT_FALSE(legacy.isPlaying());
    ASSERT_TRUE(legacy.Play("Stab"));
    // The state machine holds the head at 0 all the while, so reading 45 shows that the legacy
    // clip's pose is the one that ends up on the bones.
    world.Step(1, 0.1);
    EXPECT_TRUE(legacy.isPlaying());
    EXPECT_NEAR(HeadYawOf(*character), 45, 0.01);
    // Five steps of 0.1 s add up to the clip's 0.5 s, and because it does not loop it stops by
    // itself. The yaw is checked one frame later, when the animator has posed again.
    world.Step(4, 0.1);
    EXPECT_FALSE(legacy.isPlaying());
    world.Step(1, 0.1);
    EXPECT_NEAR(HeadYawOf(*character), 0, 0.01);  // the state machine has the bones back
}

// ---- the game's own animation assets --------------------------------------------------------

TEST(GameAnimAssets, EveryControllerAndClipLoads) {
    AnimClip::ClearCache();
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    int controllers = 0;
    // The iterator does not go into subfolders, and the clips folder itself is passed over because
    // it lacks the .json extension.
    for (auto& e : fs::directory_iterator(fs::path(KOKORO_ASSETS_DIR) / "anim")) {
        if (e.path().extension() != ".json") continue;
        ++controllers;
        EXPECT_NE(AnimController::Load(e.path().stem().string()), nullptr) << e.path();
    }
    // Keeps the test from passing on an empty folder, where the loop above would check nothing.
    EXPECT_GE(controllers, 2);
    // No extension filter here: every entry in the clips folder has to load as a clip, so a stray
    // file or subfolder fails the test.
    for (auto& e : fs::directory_iterator(fs::path(KOKORO_ASSETS_DIR) / "anim" / "clips"))
        EXPECT_NE(AnimClip::Load(e.path().stem().string()), nullptr) << e.path();
}

TEST(GameAnimAssets, ControllersCarryTheParametersTheGameSets) {
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    struct Case {
        const char* controller;
        const char* param;
        bool isFloat;
    };
    // Move is a bool for the Player but a float for the Student, so the kind is checked along with
    // the name; a setter of the wrong kind would not match the controller's conditions.
    const Case cases[] = {
        {"Player", "Move", false},     {"Player", "Run", false},    {"Player", "Crouch", false},
        {"Player", "Carry", false},    {"Player", "Kill", false},   {"Player", "Sit", false},
        {"Player", "Hi", false},       {"Player", "End", false},    {"Player", "Bye", false},
        {"Player", "Lookdown", false}, {"Player", "Hughip", false}, {"Student", "Move", true},
        {"Student", "Sit", false},     {"Student", "React", false}, {"Student", "Dead", false},
        {"Student", "Carry", false},   {"Student", "Hi", false},    {"Student", "Compliment", false},
    };
    for (const Case& c : cases) {
        auto ctrl = AnimController::Load(c.controller);
        ASSERT_NE(ctrl, nullptr) << c.controller;
        auto it = ctrl->parameters.find(c.param);
        ASSERT_NE(it, ctrl->parameters.end()) << c.controller << " " << c.param;
        EXPECT_EQ(it->second.isFloat, c.isFloat) << c.controller << " " << c.param;
    }
    // The armed pose is layer 4 of the player, off until a weapon is in hand.
    auto player = AnimController::Load("Player");
    // Layers count from 0, so layer 4 needs at least five of them; the ASSERT guards the index
    // below.
    ASSERT_GE(player->layers.size(), 5u);
    EXPECT_EQ(player->layers[4].weight, 0.f);
}

}  // namespace
}  // namespace kokoro
