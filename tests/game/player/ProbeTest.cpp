// What the player's probe meets on a student of the school: a student in front of her, whose
// shoulders overlap hers, is found whether or not she stands on the student's line; within reach
// she shows the E prompt when the player could talk to her and F when she could kill her, and E
// and F act on her. Beside the ray's line: at the edge of the probe target and a step either
// side; ahead: at each reach and a step either side.
#include "game/GameFixture.h"
#include "game/students/StudentChat.h"
#include <cmath>

#include "platform/render/Renderer.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class ProbeTest : public GameFixture {
protected:
    void SetUpSchool() {
        MakePlayer({0, 0, -3});
        chat = &player->AddComponent<StudentChat>();
        auto* panel = &world->Make("ChatPanel", &MakeCanvas());
        panel->SetActive(false);
        chat->_chatPanel = panel;
        chat->_nameText = &MakeText("Name", panel);
        chat->_lineText = &MakeText("Line", panel);
        chat->_followButton = &world->Make("FollowMe", panel);
        chat->_stopButton = &world->Make("StopFollowing", panel);
        s = MakeSchoolStudent("Aiko", {0, 0, 0});
        Step(3);
    }
    // The player `distance` metres from the student (feet to feet, as the reaches measure) and
    // `side` metres east of her line, south of her and facing north along that line.
    void Stand(float distance, float side) {
        Vector3 at = s.go->transform().position();
        float dy = player->transform().position().y - at.y;  // where the floor holds each of them
        float ahead = std::sqrt(distance * distance - side * side - dy * dy);
        Vector3 p{at.x + side, at.y + dy, at.z - ahead};
        // At a reach itself, exactly as the game measures it: the nearest floats that give it.
        Vector3 best = p;
        for (int i = -8; i <= 8 && Vector3::Distance(best, at) != distance; ++i)
            for (int k = -8; k <= 8; ++k) {
                Vector3 q = p;
                for (int n = 0; n < std::abs(i); ++n) q.x = std::nextafter(q.x, i < 0 ? -1e9f : 1e9f);
                for (int n = 0; n < std::abs(k); ++n) q.z = std::nextafter(q.z, k < 0 ? -1e9f : 1e9f);
                if (Vector3::Distance(q, at) == distance) {
                    best = q;
                    break;
                }
            }
        p = best;
        player->transform().SetPosition(p);
        player->transform().SetEulerAngles({0, 0, 0});
        Step(1);
        ASSERT_EQ(Vector3::Distance(player->transform().position(), at), distance);
    }
    bool TalkPromptShown() const { return s.marker->GetComponent<Renderer>()->enabled; }
    bool KillPromptShown() const { return s.killPrompt->activeSelf(); }
    void Arm(bool on) {
        weapons->isArmed = on;
        weapons->WeaponID = on ? 1 : 0;
    }
    StudentChat* chat = nullptr;
    Student s{};
};

TEST_F(ProbeTest, AStudentWhoseShouldersOverlapHersIsFoundOffHerLine) {
    SetUpSchool();
    // The probe target is as wide as both girls' shoulders together: 0.45 m either side of her.
    struct Case {
        float side;
        bool found;
    };
    const Case cases[] = {{0, true}, {0.3f, true}, {0.44f, true}, {0.45f, true}, {0.46f, false}, {-0.45f, true},
                          {-0.46f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        Arm(true);
        PlayerRaycast::isColliderInStudant = false;
        Stand(1.0f, c.side);
        EXPECT_EQ(PlayerRaycast::isColliderInStudant, c.found);
        EXPECT_EQ(KillPromptShown(), c.found);
        EXPECT_FALSE(TalkPromptShown()) << "armed, she cannot talk";
        Arm(false);
        Stand(1.0f, c.side);
        EXPECT_EQ(TalkPromptShown(), c.found);
        EXPECT_FALSE(KillPromptShown());
    }
    // Stepping aside out of it hides the E prompt again.
    Stand(1.0f, 0.3f);
    ASSERT_TRUE(TalkPromptShown());
    Stand(1.0f, 0.8f);
    EXPECT_FALSE(TalkPromptShown());
}

TEST_F(ProbeTest, ThePromptsShowWithinReachAndEAndFActThere) {
    SetUpSchool();
    // Off her line, as a player meets students in the hallway.
    const float side = 0.35f;
    // F's prompt: within 1.3 m (hidden only above it).
    struct Case {
        float ahead;
        bool shown;
    };
    Arm(true);
    for (Case c : {Case{1.29f, true}, Case{1.3f, true}, Case{1.31f, false}}) {
        Stand(c.ahead, side);
        EXPECT_EQ(KillPromptShown(), c.shown) << "kill prompt at " << c.ahead;
    }
    // E's prompt and E itself: within 2 m, strictly.
    Arm(false);
    for (Case c : {Case{1.99f, true}, Case{2.0f, false}, Case{2.01f, false}}) {
        SCOPED_TRACE("talk at " + std::to_string(c.ahead));
        Stand(c.ahead, side);
        EXPECT_EQ(TalkPromptShown(), c.shown);
        keys.Press(KeyCode::E);
        Step(1);
        EXPECT_EQ(chat->_student.get() == s.go, c.shown);
        EXPECT_FALSE(TalkPromptShown()) << "no prompt over a student she talks to";
        if (chat->_student) chat->Bye();
        Step(1);
    }
    // F off her line kills her.
    Arm(true);
    Stand(1.0f, side);
    keys.Press(KeyCode::F);
    Step(1);
    EXPECT_TRUE(s.kill->isDead);
    EXPECT_TRUE(GameManager::isKill);
    Run(1.5f);
    EXPECT_FALSE(GameManager::isKill);
    // Her body is in no probe's way: the probe meets the student behind it.
    Student behind = MakeSchoolStudent("Mei", s.go->transform().position() + Vector3{0, 0, 0.35f});
    Step(3);
    player->transform().SetPosition(s.go->transform().position() + Vector3{0, 0, -0.9f});
    player->transform().SetEulerAngles({0, 0, 0});
    Step(1);
    EXPECT_TRUE(behind.killPrompt->activeSelf()) << "Mei, behind the body, within reach";
}

}  // namespace
