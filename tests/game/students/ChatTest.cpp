// Conversations with students: when one opens, what it holds still, counting each student once,
// Follow me and Stop following, what isTalk refuses meanwhile, and the names over their heads.
#include <cmath>

#include "game/GameFixture.h"
#include "game/state/Statics.h"
#include "game/students/StudentChat.h"
#include "game/students/StudentNameLabel.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Renderer.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class ChatTest : public GameFixture {
protected:
    // The chat is a component of the player, so the player has to exist first. The panel starts
    // hidden, so finding it active later means that a chat opened it.
    void MakeChat() {
        MakePlayer({0, 0, 0});
        chat = &player->AddComponent<StudentChat>();
        panel = &world->Make("ChatPanel", &MakeCanvas());
        panel->SetActive(false);
        chat->_chatPanel = panel;
        chat->_nameText = &MakeText("Name", panel);
        chat->_lineText = &MakeText("Line", panel);
        chat->_followButton = &world->Make("FollowMe", panel);
        chat->_stopButton = &world->Make("StopFollowing", panel);
    }
    // The player just in front of the student, facing her.
    void Face(Student& s) {
        // A yaw of 0 looks along positive z. For a student at z 3 the player stands at z 1.8,
        // looking straight at her.
        player->transform().SetPosition(s.go->transform().position() + Vector3{0, 0, -1.2f});
        player->transform().SetEulerAngles({0, 0, 0});
    }
    // Asks the chat which student it holds, not whether the panel is visible, so the tests can
    // check the two separately.
    bool Talking() const { return chat->_student.get() != nullptr; }
    void PressE() {
        keys.Press(KeyCode::E);
        Step(1);
    }
    StudentChat* chat = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(ChatTest, EOpensAChatOnlyWithAStudentSheCouldTalkTo) {
    MakeChat();
    Student s = MakeStudent("Aiko", {0, 0, 3}, {});
    MakeStudent("Mei", {8, 0, 3}, {});  // another student, out of reach
    Step(2);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool opens;
    };
    // Each row breaks one condition, and the last breaks none. That last row proves the reset
    // state does allow a chat, so the refusals before it come from their own condition.
    std::vector<Case> cases = {
        {"armed", [&] { weapons->isArmed = true; }, false},
        {"riding", [] { GameManager::isRide = true; }, false},
        {"killing", [] { GameManager::isKill = true; }, false},
        {"already talking", [] { GameManager::isTalk = true; }, false},
        {"she sits", [&] { s.go->GetComponent<Animator>()->SetBool("Sit", true); }, false},
        {"she is dead", [&] { s.kill->isDead = true; }, false},
        {"she flees", [&] { s.npc->isAway = true; }, false},
        {"facing away",
         [&] {
             player->transform().SetEulerAngles({0, 180, 0});
         },
         false},
        {"she talks through a menu of her own", [&] { chat->_ownMenus = {s.go}; }, false},
        {"unarmed and free", [] {}, true},
    };
    for (auto& c : cases) {
        chat->_ownMenus.clear();
        weapons->isArmed = false;
        GameManager::isRide = GameManager::isKill = GameManager::isTalk = false;
        s.go->GetComponent<Animator>()->SetBool("Sit", false);
        s.kill->isDead = false;
        s.npc->isAway = false;
        // The player is placed before the row's change is applied, because one row turns her away
        // again.
        Face(s);
        c.set();
        PressE();
        EXPECT_EQ(Talking(), c.opens) << c.what;
        EXPECT_EQ(panel->activeSelf(), c.opens) << c.what;
        if (Talking()) chat->Bye();
    }
    // A held E opens nothing: only the press counts.
    keys.Hold(KeyCode::E);
    // The first frame of a hold counts as a press, so the chat opens here. The three frames after
    // the goodbye still have the key down but bring no new press.
    Step(1);
    ASSERT_TRUE(Talking());
    chat->Bye();
    Step(3);
    EXPECT_FALSE(Talking());
    keys.Release(KeyCode::E);
    Step(1);
}

TEST_F(ChatTest, AChatHoldsBothStillAndCountsEachStudentOnce) {
    MakeChat();
    // The distant route point gives her somewhere to walk, so standing still during the chat and
    // setting off afterwards both mean something.
    Student s = MakeStudent("Aiko", {0, 0, 3}, {{0, 0, 12}});
    Student r = MakeStudent("Rival1", {6, 0, 3}, {});
    Step(2);
    Face(s);
    PressE();
    ASSERT_TRUE(Talking());
    EXPECT_EQ(chat->_nameText->text, "Aiko");
    EXPECT_FALSE(chat->_lineText->text.empty());
    EXPECT_TRUE(GameManager::isTalk);
    EXPECT_TRUE(s.talk->isTalking);
    EXPECT_FALSE(controller->enabled);
    // Counted when the chat opens, before any goodbye.
    EXPECT_EQ(Statics::TalkStudants, 1);
    Vector3 at = s.go->transform().position();
    keys.Hold(KeyCode::W);
    Run(1);
    keys.Release(KeyCode::W);
    EXPECT_EQ(s.go->transform().position(), at);  // she stopped on her way
    Vector3 toPlayer = player->transform().position() - s.go->transform().position();
    // The height difference is dropped, so only her turn about the vertical is measured.
    toPlayer.y = 0;
    EXPECT_LT(Vector3::Angle(s.go->transform().forward(), toPlayer), 1.f);
    chat->Bye();
    EXPECT_FALSE(GameManager::isTalk);
    EXPECT_FALSE(s.talk->isTalking);
    EXPECT_TRUE(controller->enabled);
    EXPECT_FALSE(panel->activeSelf());
    // Half a second gives her agent time to pick up speed again.
    Run(0.5f);
    EXPECT_GT(s.go->GetComponent<NavMeshAgent>()->velocity().magnitude(), 0.1f);  // back on her way

    // She has walked on meanwhile, so the player is placed in front of her anew.
    Face(s);
    PressE();
    chat->Bye();
    EXPECT_EQ(Statics::TalkStudants, 1) << "the same student counts once";
    Face(r);
    PressE();
    // The label shows a display name, which can differ from the name of the student's object.
    EXPECT_EQ(chat->_nameText->text, "Harumi");
    chat->Bye();
    EXPECT_EQ(Statics::TalkStudants, 2);
}

TEST_F(ChatTest, FollowMeAndStopFollowing) {
    MakeChat();
    Student s = MakeStudent("Aiko", {0, 0, 3}, {{0, 0, 12}});
    Step(2);
    Face(s);
    PressE();
    // Just one of the two buttons is offered, depending on whether she already follows.
    EXPECT_TRUE(chat->_followButton->activeSelf());
    EXPECT_FALSE(chat->_stopButton->activeSelf());
    chat->FollowMe();
    EXPECT_TRUE(s.npc->isPlayerFollow);
    EXPECT_FALSE(Talking());
    player->transform().SetPosition({-6, 0, 0});
    // She has about 6.7 units to cover and stops within 2 of the player, so at a walking speed of
    // 1 she needs some 4.7 seconds. The limit of 2.5 below leaves a margin around her stopping
    // distance.
    Run(7);
    EXPECT_LT(Vector3::Distance(s.go->transform().position(), player->transform().position()), 2.5f);
    Face(s);
    PressE();
    ASSERT_TRUE(Talking());
    EXPECT_FALSE(chat->_followButton->activeSelf());
    EXPECT_TRUE(chat->_stopButton->activeSelf());
    chat->StopFollowing();
    EXPECT_FALSE(s.npc->isPlayerFollow);
    // This number is 0 while she follows, so 1 means she is back on her route.
    EXPECT_EQ(s.npc->_move, 1);
    EXPECT_FALSE(Talking());
}

TEST_F(ChatTest, WhileTalkingNoCrouchNoCarryNoKillPrompt) {
    MakeChat();
    Student s = MakeStudent("Aiko", {0, 0, 3}, {});
    // Facing the student puts the player at z 1.8, which leaves this body one unit to her side.
    Student body = MakeStudent("Body", {1, 0, 1.8f}, {});
    Step(2);
    body.kill->isDead = true;
    body.go->tag = "Dead";
    Face(s);
    PressE();
    ASSERT_TRUE(Talking());
    keys.Press(KeyCode::C);
    Step(2);
    EXPECT_FALSE(controller->isCrouch);
    EXPECT_FALSE(playerAnim->GetBool("Crouch"));
    // Makes sure the body really is within reach; otherwise the checks below would pass simply
    // because it was too far away.
    ASSERT_LT(Vector3::Distance(player->transform().position(), body.hips->transform().position()), 1.5f);
    keys.Press(KeyCode::E);  // a body within reach is not picked up
    Step(2);
    EXPECT_FALSE(GameManager::isCarry);
    EXPECT_FALSE(body.carry->isCarry);
    // Armed only now, because an armed player could not have opened the chat.
    weapons->isArmed = true;
    // A static flag, cleared by hand so that a true value afterwards could come only from these
    // frames.
    PlayerRaycast::isColliderInStudant = false;
    Step(2);
    EXPECT_FALSE(PlayerRaycast::isColliderInStudant);
    EXPECT_FALSE(s.killPrompt->activeSelf());
    // The talk ends if she is alarmed meanwhile.
    s.npc->RunAway();
    Step(1);
    EXPECT_FALSE(Talking());
    EXPECT_FALSE(GameManager::isTalk);
}

// Names over heads: every student near the player and in the camera's view, faced or not; the
// rival's marked out as the objective names her.
TEST_F(ChatTest, StudentsNearAndInViewAreNamedAndTheRivalIsMarkedOut) {
    MakeChat();
    Camera& camera = MakeMainCamera({0, 2, -9}, {5, 0, 0});  // looking north at the students
    Student aiko = MakeSchoolStudent("Aiko", {0, 0, 0});
    Student rival = MakeSchoolStudent("Rival1", {2, 0, 0});
    Student senpai = MakeSchoolStudent("Senpai", {-2, 0, 0});
    auto labelOf = [](Student& s) -> PromptLabel& {
        GameObject& label = s.go->transform().Find("NameLabel")->gameObject();
        label.GetComponent<StudentNameLabel>()->enabled = true;  // as the school switches it on
        return *label.GetComponent<PromptLabel>();
    };
    PromptLabel& aikoLabel = labelOf(aiko);
    PromptLabel& rivalLabel = labelOf(rival);
    PromptLabel& senpaiLabel = labelOf(senpai);
    player->transform().SetPosition({0, 0, -3});
    player->transform().SetEulerAngles({0, 90, 0});  // faces none of them
    Step(2);
    EXPECT_TRUE(aikoLabel.enabled);
    EXPECT_EQ(aikoLabel.text, "Aiko");
    EXPECT_TRUE(senpaiLabel.enabled);
    EXPECT_EQ(senpaiLabel.text, "Akira");
    EXPECT_TRUE(rivalLabel.enabled);
    EXPECT_EQ(rivalLabel.text, "\u00BB Harumi \u00AB");
    EXPECT_NE(rivalLabel.background.r, aikoLabel.background.r) << "her label is told apart";
    EXPECT_NE(rivalLabel.color.g, aikoLabel.color.g);
    // Over her head and the E and F prompts.
    EXPECT_GT((aikoLabel.transform().position() + aikoLabel.offset).y,
              aiko.marker->transform().position().y + aiko.marker->GetComponent<PromptLabel>()->offset.y + 0.25f);

    // Near: within 5 m of the player, strictly.
    struct Case {
        float distance;
        bool shown;
    };
    for (Case c : {Case{4.99f, true}, Case{5.0f, false}, Case{5.01f, false}}) {
        player->transform().SetPosition({0, 0, -c.distance});
        Step(1);
        ASSERT_EQ(Vector3::Distance(player->transform().position(), aiko.go->transform().position()), c.distance);
        EXPECT_EQ(aikoLabel.enabled, c.shown) << "at " << c.distance;
    }
    player->transform().SetPosition({0, 0, -3});
    Step(1);
    ASSERT_TRUE(aikoLabel.enabled);

    // In view: not behind the camera, off the screen, or behind the scenery.
    camera.transform().SetEulerAngles({5, 180, 0});
    Step(1);
    EXPECT_FALSE(aikoLabel.enabled) << "behind the camera";
    camera.transform().SetEulerAngles({5, 60, 0});
    Step(1);
    EXPECT_FALSE(aikoLabel.enabled) << "off the screen";
    camera.transform().SetEulerAngles({5, 0, 0});
    auto& wall = world->Make("Wall");
    wall.transform().SetPosition({0, 1.5f, -5});
    wall.AddComponent<BoxCollider>().size = {1, 3, 0.2f};
    Step(2);
    EXPECT_FALSE(aikoLabel.enabled) << "behind a wall";
    EXPECT_TRUE(rivalLabel.enabled) << "beside the wall";
    wall.SetActive(false);
    Step(2);
    EXPECT_TRUE(aikoLabel.enabled);

    // Seen no nearer the camera than the player, give or take half a metre, measured along
    // the ground: a student in the foreground is not named.
    player->transform().SetPosition({3, 0, -3});
    Step(1);
    Vector3 eye = camera.transform().position();
    auto flat = [&](Vector3 v) { return Vector2{v.x - eye.x, v.z - eye.z}.magnitude(); };
    const float herFlat = flat(player->transform().position());
    for (Case c : {Case{0.49f, true}, Case{0.5f, true}, Case{0.51f, false}}) {
        // Aiko beside the player, `c.distance` nearer the camera than she is.
        Vector3 at{2.2f, 0, 0};
        at.z = eye.z + std::sqrt(std::pow(herFlat - c.distance, 2.f) - std::pow(at.x - eye.x, 2.f));
        for (int i = 0; i < 16 && flat(at) != herFlat - c.distance; ++i)
            at.z = std::nextafter(at.z, flat(at) > herFlat - c.distance ? -1e9f : 1e9f);
        aiko.go->transform().SetPosition(at);
        Step(1);
        ASSERT_EQ(flat(aiko.go->transform().position()), herFlat - c.distance);
        EXPECT_EQ(aikoLabel.enabled, c.shown) << c.distance << " m nearer the camera";
    }

    // A body carries no name.
    aiko.kill->Kill();
    Step(1);
    EXPECT_FALSE(aikoLabel.enabled);
}

}  // namespace
