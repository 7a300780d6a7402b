// The opening cutscene: the script's lines, colours and gestures at their moments, the walks,
// the speed parameter, the skip button and the camera that frames the speaker.
#include "game/GameFixture.h"
#include "game/story/CutsceneCamera.h"
#include "game/story/FirstCutscene.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Plays the opening cutscene on a simulated clock and checks what its script and camera do at
// given moments. The fixture builds the cast, their waypoints and the text line, and swaps the
// engine's scene factory for one that notes each scene's name and load time and returns an empty
// scene. The tests then step the clock and compare the step counter, text, animator flags and
// agent destinations with the expected script. SetUp has to run before MakeCutscene, which fills
// the pointer the script tests read through. The camera test builds its own objects and drives the
// camera through the text alone.
class CutsceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The skip test calls SetUp again on the same fixture object, so loads noted in an earlier
        // round have to go or its count of one would fail.
        loads.clear();
        loadedAt.clear();
        Engine::Instance().SetSceneFactory([this](const std::string& name) {
            loads.push_back(name);
            loadedAt.push_back(Time::timePrecise());
            return std::make_unique<Scene>(name);
        });
    }
    // With acceleration 50 an agent reaches its speed of 1.5 in 0.03 s, so walks run at nearly
    // constant speed from the start.
    GameObject& Character(const std::string& name, Vector3 at) {
        auto& go = Point(name, at);
        go.AddComponent<Animator>();
        auto& agent = go.AddComponent<NavMeshAgent>();
        agent.speed = 1.5f;
        agent.acceleration = 50;
        return go;
    }
    FirstCutscene& MakeCutscene() {
        cs = &world->Make("Cutscene").AddComponent<FirstCutscene>();
        cs->_player = &Character("Sakura", {0, 0, 0});
        cs->_senpai = &Character("Senpai", {-6, 0, 0});
        cs->_rival = &Character("Rival", {6, 0, 6});
        cs->_rival->SetActive(false);
        // Order matters within each character: the stop point goes in first and the leave point
        // second, and the script is expected to head for them in that order.
        for (auto [name, at] : std::vector<std::pair<const char*, Vector3>>{{"SenpaiStop", {-1, 0, 0.5f}},
                                                                            {"SenpaiLeave", {0, 0, 12}},
                                                                            {"RivalStop", {1, 0, 1}},
                                                                            {"RivalLeave", {1, 0, 12}}}) {
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test: "SenpaiStop" goes to Senpai's list, "RivalStop" to the rival's.
            auto& t = Point(name, at).transform();
            (std::string(name).rfind("Senpai", 0) == 0 ? cs->_senpaiMoveTo : cs->_rivalMoveTo).emplace_back(&t);
        }
        cs->_text = &MakeText("Line");
        // Text already on the label shows that the script blanks it in its first frame; an empty
        // label would pass without that.
        cs->_text->text = "left over";
        return *cs;
    }
    Animator& Anim(const Ref<GameObject>& o) { return *o->GetComponent<Animator>(); }

    // Belongs to the world's object, so it is good only while that world lives; MakeCutscene sets
    // it afresh.
    FirstCutscene* cs = nullptr;
    std::vector<std::string> loads;
    std::vector<double> loadedAt;
};

const Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

TEST_F(CutsceneTest, EveryLineAtItsMomentInItsColourAndTheSchoolAtEightyFourPointTwo) {
    MakeCutscene();
    Step(1);
    double t0 = Time::timePrecise() - Time::deltaTime();  // the routine started in the first frame's start
    EXPECT_EQ(cs->_text->text, "");
    EXPECT_LT(Vector3::Distance(cs->_senpai->GetComponent<NavMeshAgent>()->destination, {-1, 0, 0.5f}), 1e-4f);
    struct Line {
        double at;
        int step;
        const char* text;  // what shows from this moment
        Color color;
    };
    // Moments count from t0, not from the previous line. Steps 7 and 8 share one text, which
    // therefore stays up from 44.7 to 52.2, and only the step number tells them apart.
    std::vector<Line> lines = {
        {20, 1, "", kWhite},
        {21.5, 2, "Senpai: Hi, I'm new here and I wanted to know your name", kWhite},
        {26.5, 3, "Sakura: Hi... my... my name is Sakura", kWhite},
        {31.5, 4, "Senpai: Nice to meet you Sakura, my name is Akira, I hope we are good friends", kWhite},
        {36.5, 5, "Sakura: Me too (in her mind) he's really cute", kWhite},
        {41.5, 6, "Sakura: I... I wanted to invite you to... to go to a Coffee Sh...", kWhite},
        {44.7, 7, "?: Oh my God, look at Sakura talking to a boy for the first time", kRed},
        {47.2, 8, "?: Oh my God, look at Sakura talking to a boy for the first time", kRed},
        {52.2, 9, "Sakura: Hi Harumi", kWhite},
        {55.2, 10, "Harumi: Akira, come on, I have to show you around the school.", kRed},
        {60.2, 11, "Akira: Ok, see you later Sakura.", kWhite},
        {65.2, 12, "Sakura: Bye Senpai.", kWhite},
        {68.2, 13, "", kWhite},
        {71.2, 14, "Sakura: (In her Mind) Harumi always gets in my way at everything, I'm sick of it", kWhite},
        {76.2, 15, "Sakura: this time NO, she will NOT stand in my way", kWhite},
        {81.2, 16, "Sakura: I WILL GET RID OF HER.", kWhite},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.step);
        // Each moment is bracketed: for step 2 the counter must still be 1 at 21.45 and be 2 at
        // 21.52. The 0.02 s after it is a little over one frame of 1/60 s, so the frame that makes
        // the change has run.
        StepTo(t0 + l.at - 0.05);
        EXPECT_EQ(cs->_step, l.step - 1);
        StepTo(t0 + l.at + 0.02);
        EXPECT_EQ(cs->_step, l.step);
        EXPECT_EQ(cs->_text->text, l.text);
        EXPECT_EQ(cs->_text->color, l.color);
        if (l.step == 2) {
            EXPECT_TRUE(Anim(cs->_senpai).GetBool("Hi"));
            Vector3 toSakura = (cs->_player->Position() - cs->_senpai->Position()).normalized();
            // Both vectors have length 1, so a dot product above 0.999 means Senpai faces her to
            // within about 2.6 degrees.
            EXPECT_GT(Vector3::Dot(cs->_senpai->transform().forward(), toSakura), 0.999f);
        }
        if (l.step == 3) {
            EXPECT_FALSE(Anim(cs->_senpai).GetBool("Hi"));
        }
        if (l.step == 5) {
            EXPECT_TRUE(cs->_rival->activeSelf() == false);
        }
        if (l.step == 6) {
            // The rival appears here at 41.5, 3.2 s before the first red line at 44.7.
            EXPECT_TRUE(cs->_rival->activeSelf());
            EXPECT_TRUE(Anim(cs->_player).GetBool("Lookdown"));
            EXPECT_FALSE(Anim(cs->_player).GetBool("Hi"));
        }
        if (l.step == 13) {
            EXPECT_FALSE(Anim(cs->_player).GetBool("Bye"));
            // "Hi" was down at step 6, so it has been raised in between. Both walkers now head for
            // their second waypoint.
            EXPECT_TRUE(Anim(cs->_player).GetBool("Hi"));
            EXPECT_LT(Vector3::Distance(cs->_rival->GetComponent<NavMeshAgent>()->destination, {1, 0, 12}), 1e-4f);
            EXPECT_LT(Vector3::Distance(cs->_senpai->GetComponent<NavMeshAgent>()->destination, {0, 0, 12}), 1e-4f);
        }
        if (l.step == 14) {
            EXPECT_TRUE(Anim(cs->_player).GetBool("Hughip"));
        }
    }
    StepTo(t0 + 84.15);
    EXPECT_TRUE(loads.empty());
    StepTo(t0 + 84.22);
    // An assert rather than an expect, because loadedAt[0] below must not be read if nothing was
    // loaded.
    ASSERT_EQ(loads, std::vector<std::string>{"School"});
    EXPECT_NEAR(loadedAt[0] - t0, 84.2, 1.0 / 60 + 1e-6);
}

TEST_F(CutsceneTest, MoveFollowsEachAgentsSpeedEvenWhileTheRivalIsHidden) {
    MakeCutscene();
    // Senpai has about 5 units to walk at 1.5 per second, over 3 s, so after 30 frames he is still
    // on his way.
    Step(30);
    EXPECT_GT(Anim(cs->_senpai).GetFloat("Move"), 0.5f);  // walking up to Sakura
    EXPECT_TRUE(Anim(cs->_rival).HasParameter("Move"));
    EXPECT_EQ(Anim(cs->_rival).GetFloat("Move"), 0.f);
    EXPECT_EQ(Anim(cs->_player).GetFloat("Move"), 0.f);
    EXPECT_FLOAT_EQ(Anim(cs->_senpai).GetFloat("Move"),
                    cs->_senpai->GetComponent<NavMeshAgent>()->velocity().magnitude());
}

TEST_F(CutsceneTest, SkipLeavesForTheSchoolAtOnceAtAnyStep) {
    for (double at : {0.5, 19.9, 45.0}) {
        SCOPED_TRACE(at);
        // The framework has already called SetUp once, so each round closes the previous one
        // first; the last round is closed by the framework's own TearDown.
        TearDown();
        SetUp();
        MakeCutscene();
        Step(1);
        StepTo(at);
        cs->SkipButton();
        Step(1);
        EXPECT_EQ(loads, std::vector<std::string>{"School"});
        Step(60);
        EXPECT_EQ(loads.size(), 1u);  // the script went with its scene
    }
}

TEST_F(CutsceneTest, TheCameraFramesWhoeverSpeaks) {
    auto& camGo = Point("Camera", {0, 5, -10});
    CutsceneCamera& cam = camGo.AddComponent<CutsceneCamera>();
    cam._text = &MakeText("Line");
    auto& wide = Point("Wide", {0, 3, -6});
    auto& akira = Point("Akira", {1, 1.5f, -1});
    akira.transform().SetEulerAngles({0, -30, 0});
    auto& sakura = Point("SakuraShot", {-1, 1.5f, 2});
    // Speakers and Shots run in parallel, and _shot is an index into both, with -1 for the wide
    // shot. Names carry their colon, so "Sakura: Bye Senpai." must pick Sakura although it also
    // names Senpai.
    cam.Speakers = {"Senpai:", "Akira:", "Sakura:"};
    cam.Shots = {&akira.transform(), &akira.transform(), &sakura.transform()};
    cam._wide = &wide.transform();
    Step(1);
    EXPECT_LT(Vector3::Distance(camGo.Position(), wide.Position()), 1e-4f);  // starts on the wide shot
    EXPECT_EQ(cam._shot, -1);
    // Two speakers share Akira's shot, so position alone can't tell index 0 from 1. A speaker
    // without a shot and an empty line both fall back to the wide one.
    for (auto [line, shot, index] :
         std::vector<std::tuple<std::string, GameObject*, int>>{{"Akira: Ok, see you later Sakura.", &akira, 1},
                                                                {"Senpai: Hi", &akira, 0},
                                                                {"Sakura: Bye Senpai.", &sakura, 2},
                                                                {"Harumi: (nobody's shot)", &wide, -1},
                                                                {"", &wide, -1}}) {
        cam._text->text = line;
        // Four seconds and the loose tolerances below leave room for a camera that moves over
        // gradually.
        Run(4);
        EXPECT_EQ(cam._shot, index) << line;
        EXPECT_LT(Vector3::Distance(camGo.Position(), shot->Position()), 0.01f) << line;
        EXPECT_LT(Quaternion::Angle(camGo.transform().rotation(), shot->transform().rotation()), 0.5f) << line;
    }
}

}  // namespace
