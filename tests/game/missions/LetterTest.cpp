// The love letter: taking it, leaving it on a desk, the fill speeds, and the desks' seating.
#include "game/GameFixture.h"
#include "game/missions/Carta.h"
#include "game/missions/DeskNPC.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Renderer.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Builds letters, desks and their bars around the player. Letters and desks both find their parts
// by child order, so the helpers make the reach marker or the desk's spot as child 0.
class LetterTest : public GameFixture {
protected:
    GameObject& MakeLetter(const std::string& name, Vector3 at) {
        auto& l = Point(name, at);
        l.tag = "Carta";
        world->Make("Reach", &l).AddComponent<MeshRenderer>();
        return l;
    }
    Carta& MakeCarta() {
        auto& c = world->Make("Letters").AddComponent<Carta>();
        auto& bar = world->Make("TakeBar", &MakeCanvas());
        bar.AddComponent<RectTransform>();
        c._slider = &bar.AddComponent<Slider>();
        return c;
    }
    // Call MakeDeskScene first: the desk takes its prompt from the marker made there.
    DeskNPC& MakeDesk(const std::string& name, Vector3 at) {
        auto& d = Point(name, at);
        // The spot serves twice, as the place where the letter is laid and as the seat a student
        // is moved to.
        world->Make("Spot", &d).transform().localPosition = {0, 0.4f, 0.3f};
        auto& desk = d.AddComponent<DeskNPC>();
        desk._letraE = marker;
        return desk;
    }
    void MakeDeskScene() {
        auto& bar = world->Make("InteractBar", &MakeCanvas());
        bar.tag = "InteractSlider";
        bar.AddComponent<RectTransform>();
        interact = &bar.AddComponent<Slider>();
        // The letter model and the prompt start below the floor, out of sight. Each desk remembers
        // the prompt's starting place and sends it back there.
        leave = &Point("LetterModel", {0, -5, 0});
        leave->tag = "LetterLeave";
        marker = &Point("DeskPrompt", {0, -3, 0});
    }
    bool Reach(GameObject& letter) {
        return letter.transform().GetChild(0)->gameObject().GetComponent<Renderer>()->enabled;
    }
    Slider* interact = nullptr;
    GameObject* leave = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(LetterTest, HoldingEInReachTakesTheLetterAfterOneSecond) {
    MakePlayer({0, 0, 0});
    auto& letter = MakeLetter("Letter", {0, 0, 1.19f});
    auto& carta = MakeCarta();
    Step(1);
    EXPECT_TRUE(Reach(letter));  // 1.19 away: in reach
    // 1.19 and 1.21 lie on either side of the reach of 1.2.
    letter.transform().SetPosition({0, 0, 1.21f});
    Step(1);
    EXPECT_FALSE(Reach(letter));
    letter.transform().SetPosition({0, 0, 1.19f});
    keys.Hold(KeyCode::E);
    Step(1);
    double t0 = Time::timePrecise();
    Run(0.5f);
    keys.Release(KeyCode::E);
    Step(1);
    float half = carta._time;
    EXPECT_NEAR(half, 0.5f, 0.02f);
    Run(0.25f);  // released: falls at the same rate
    EXPECT_NEAR(carta._time, half - 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(carta._slider->value, carta._time);
    // Emptied by hand, so the full second can be timed from zero.
    carta._time = 0;
    keys.Hold(KeyCode::E);
    Step(1);
    t0 = Time::timePrecise();
    StepTo(t0 + 0.95);
    EXPECT_FALSE(GameManager::_letter);
    StepTo(t0 + 1.0);
    // One more frame leaves room for rounding in the summed frame times.
    Step(1);
    EXPECT_TRUE(GameManager::_letter);
    EXPECT_TRUE(carta.isTaked);
    EXPECT_FALSE(letter.activeSelf());
    EXPECT_EQ(Log::gameLines().back(), "Take");
    // Taken: the bar falls back from full to empty in one second.
    keys.Release(KeyCode::E);
    Run(0.5f);
    // Half a second of falling from 1 leaves about half a bar.
    EXPECT_NEAR(carta._slider->value, 0.5f, 0.05f);
    Log::ClearGameLines();
}

TEST_F(LetterTest, APlayerHoldingTheLetterSeesNoReachPrompt) {
    MakePlayer({0, 0, 0});
    // At 0.5 she is well within reach, so only the letter she already holds can hide the prompt.
    auto& letter = MakeLetter("Letter", {0, 0, 0.5f});
    MakeCarta();
    GameManager::_letter = true;
    Step(2);
    EXPECT_FALSE(Reach(letter));
}

TEST_F(LetterTest, DeskTakesTheLetterWithinOneUnitAndKeepsItsProgress) {
    MakePlayer({0, 0, 0});
    MakeDeskScene();
    auto& near = MakeDesk("Desk", {0, 0, 0.99f});
    auto& other = MakeDesk("OtherDesk", {10, 0, 0});
    Step(1);
    Vector3 home{0, -3, 0};
    EXPECT_EQ(near._inicialLetra, home);
    EXPECT_EQ(marker->transform().position(), home);  // no letter yet
    GameManager::_letter = true;
    Step(1);
    // The prompt floats half a unit above the desk's spot.
    Vector3 prompt = near.transform().GetChild(0)->position() + Vector3{0, 0.5f, 0};
    EXPECT_EQ(marker->transform().position(), prompt);
    keys.Hold(KeyCode::E);
    Run(0.5f);
    float kept = near._time;
    EXPECT_NEAR(kept, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(interact->value, kept);
    player->transform().SetPosition({0, 0, -0.02f});  // 1.01 from the desk: out of reach
    Run(0.5f);
    EXPECT_EQ(marker->transform().position(), home);
    EXPECT_FLOAT_EQ(near._time, kept);  // it does not fall while she is away
    player->transform().SetPosition({0, 0, 0});
    // 0.55 s is enough only because the earlier half second was kept: together they pass one
    // second.
    Run(0.55f);
    EXPECT_TRUE(near.isLetter);
    EXPECT_FALSE(GameManager::_letter);
    EXPECT_TRUE(GameManager::isLeavedLetter);
    // The one letter model is moved onto the spot when the letter is left.
    EXPECT_EQ(leave->transform().position(), near.transform().GetChild(0)->position());
    EXPECT_EQ(marker->transform().position(), home);
    EXPECT_FALSE(other.isLetter);
}

TEST_F(LetterTest, DeskSeatsAStudentWhoStopsThereAndNoOneWalkingPast) {
    MakePlayer({-20, 0, -20});
    MakeDeskScene();
    auto& desk = MakeDesk("Desk", {2, 0, 0});
    // Her route runs straight through the desk, which she crosses after about three seconds. The
    // sitter needs about four, so the seat is still free when the passer goes by.
    Student passer = MakeStudent("Passer", {2, 0, -3}, {{2, 0, 3}});
    Student sitter = MakeStudent("Sitter", {-2, 0, 0}, {{2, 0, 0.3f}});
    Step(1);
    // 600 frames are ten seconds, a limit that keeps the test from running forever if no one sits.
    for (int f = 0; f < 600 && !desk.isSit; ++f) {
        Step(1);
        EXPECT_FALSE(passer.go->GetComponent<Animator>()->GetBool("Sit"));
    }
    ASSERT_TRUE(desk.isSit);
    EXPECT_TRUE(sitter.go->GetComponent<Animator>()->GetBool("Sit"));
    Vector3 spot = desk.transform().GetChild(0)->position();
    Vector3 at = sitter.go->transform().position();
    EXPECT_NEAR(at.x, spot.x, 1e-4);
    // She sits 0.15 further along z than the spot, facing back along -z.
    EXPECT_NEAR(at.z, spot.z + 0.15f, 1e-4);
    EXPECT_NEAR(Vector3::Angle(sitter.go->transform().forward(), Vector3::back()), 0, 0.5f);
    Run(2);
    EXPECT_TRUE(sitter.go->GetComponent<Animator>()->GetBool("Sit"));  // at the end of her route she stays
}

TEST_F(LetterTest, NoSeatWhileFollowingOrReactingAndOneStudentADesk) {
    MakePlayer({-20, 0, -20});
    MakeDeskScene();
    auto& desk = MakeDesk("Desk", {2, 0, 0});
    // Both students stand on their only route point, 0.3 and 0.6 from the desk, so nothing but the
    // flags keeps them from sitting.
    Student a = MakeStudent("Ami", {2, 0, 0.3f}, {{2, 0, 0.3f}});
    Student b = MakeStudent("Bea", {2.6f, 0, 0}, {{2.6f, 0, 0}});
    a.npc->isPlayerFollow = true;
    b.npc->isReact = true;
    Step(1);
    // Set again after the frame, so that both flags hold for the direct Update whatever the frame
    // did to them.
    a.npc->isPlayerFollow = true;
    b.npc->isReact = true;
    desk.Update();
    EXPECT_FALSE(desk.isSit);
    b.npc->isReact = false;
    desk.Update();
    EXPECT_TRUE(desk.isSit);
    EXPECT_TRUE(b.go->GetComponent<Animator>()->GetBool("Sit"));
    // Ami is now free and the nearer of the two, but the seat is already taken.
    a.npc->isPlayerFollow = false;
    desk.Update();
    EXPECT_FALSE(a.go->GetComponent<Animator>()->GetBool("Sit"));
}

TEST_F(LetterTest, DeskSeatsOnlyAStudentWhoStopsWithinAMetreOfIt) {
    struct Case {
        float away;  // how far from her desk she stops, at the end of her route
        bool sits;
    };
    // The limit itself is outside: at exactly 1.0 she is not seated.
    const Case cases[] = {{0.99f, true}, {1.0f, false}, {1.01f, false}};
    MakePlayer({-20, 0, -20});
    MakeDeskScene();
    std::vector<std::pair<DeskNPC*, Student>> desks;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The desks stand at x = 2, 10 and 18.
        float x = 2 + 8 * float(i);  // desks far enough apart that each sees only her own student
        auto& desk = MakeDesk("Desk" + std::to_string(i), {x, 0, 0});
        Vector3 stop{x, 0, cases[i].away};
        desks.emplace_back(&desk, MakeStudent("Sitter" + std::to_string(i), stop, {stop}));
    }
    Step(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].away);
        auto& [desk, s] = desks[i];
        Vector3 stop{desk->transform().position().x, 0, cases[i].away};
        // The frame may have shifted her slightly, and at these distances a hundredth of a unit
        // decides the result. Update is then called directly, before anything else can move her.
        s.go->transform().SetPosition(stop);  // exactly where her route ends
        desk->Update();
        EXPECT_EQ(desk->isSit, cases[i].sits);
        EXPECT_EQ(s.go->GetComponent<Animator>()->GetBool("Sit"), cases[i].sits);
    }
}

}  // namespace
