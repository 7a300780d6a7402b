// The mission giver: when the chat opens, its timed lines, accepting and leaving, the checks of
// the active mission with their reward, and the stored progress.
#include "game/GameFixture.h"
#include "game/missions/Quests.h"
#include "game/settings/Announce.h"
#include "game/state/DayManager.h"
#include "game/state/Money.h"
#include "game/state/Statics.h"
#include "platform/app/Application.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Checks a mission giver that opens a chat for the player, hands out missions in order, watches
// the active one for its condition and pays for it. MakeGiver places the player inside the trigger
// volume and wires the menu, labels and two cameras; OpenChat then holds E until the chat opens
// and returns the time from which the timed lines are measured. Progress passes through _mission
// and isMaking on the component and the "Mission" and "MakeMission" keys in the store. Conditions,
// money and the time scale are static state, so the tests set them before relying on them and the
// time scale is put back afterwards.
class QuestsTest : public GameFixture {
protected:
    void MakeGiver() {
        MakePlayer({0, 0, 0});
        auto& giver = MakeTrigger("Giver", {0, 1, 0}, {4, 2, 4});
        q = &giver.AddComponent<Quests>();
        // Missions 0 and 1 can be given; _mission at 2 means none is left.
        q->_maxMission = 2;
        menu = &world->Make("ChatMenu", &MakeCanvas());
        menu->SetActive(false);
        q->_chatMenu = menu;
        q->_text = &MakeText("Line");
        background = &world->Make("Background", &MakeCanvas());
        background->SetActive(false);
        q->_background = background;
        q->_missionText = &MakeText("MissionLabel");
        q->_player = player;
        // The spot is far above the player, so a turn that kept the height would tilt her, and its
        // equal x and z mean the right heading has equal x and z too.
        q->_stuPos = &Point("GiverSpot", {3, 5, 3}).transform();
        mainCam = &MakeMainCamera({0, 2, -4});
        q->_mainCamera = mainCam;
        showCam = &Point("ShowCam", {0, 1, 3});
        q->_cam = &showCam->AddComponent<Camera>();
        showCam->SetActive(false);
    }
    // Holds E until the chat opens; returns the game time of the frame it opened in.
    double OpenChat() {
        keys.Hold(KeyCode::E);
        // Stops at the opening frame, with ten frames as the limit. The check after it is an
        // EXPECT because a fatal assertion cannot be used in a function that returns a value, so a
        // test goes on even if the chat never opened.
        for (int i = 0; i < 10 && !q->isChatting; ++i) Step(1);
        EXPECT_TRUE(q->isChatting);
        keys.Release(KeyCode::E);
        return Time::timePrecise();
    }

    Quests* q = nullptr;
    GameObject* menu = nullptr;
    GameObject* background = nullptr;
    GameObject* showCam = nullptr;
    Camera* mainCam = nullptr;
};

TEST_F(QuestsTest, ChatOpensOnlyForThePlayerHoldingEWithNothingInTheWay) {
    MakeGiver();
    Step(2);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool holdE;
        bool opens;
    };
    std::vector<Case> cases = {
        {"not the player", [&] { player->tag = "Studant"; }, true, false},
        {"E not held", [] {}, false, false},
        {"already chatting", [&] { q->isChatting = true; }, true, false},
        {"carrying a body", [] { GameManager::isCarry = true; }, true, false},
        {"riding", [] { GameManager::isRide = true; }, true, false},
        {"a mission under way", [&] { q->isMaking = true; }, true, false},
        {"every mission given", [&] { q->_mission = 2; }, true, false},
        {"the last mission on offer", [&] { q->_mission = 1; }, true, true},
        {"nothing in the way", [] {}, true, true},
    };
    // Every case starts from a state in which the chat would open, then spoils one thing, so a
    // refusal can only come from that one thing.
    for (auto& c : cases) {
        player->tag = "Player";
        q->isChatting = q->isMaking = false;
        q->_mission = 0;
        GameManager::isCarry = GameManager::isRide = false;
        controller->enabled = true;
        c.set();
        if (c.holdE) keys.Hold(KeyCode::E);
        Step(3);  // at least two physics steps inside the volume
        // The disabled controller is the sign of an opened chat. isChatting would not do, because
        // the "already chatting" case sets it by hand.
        EXPECT_EQ(!controller->enabled, c.opens) << c.what;
        keys.Release(KeyCode::E);
        Step(1);
        if (q->isChatting) q->ExitChat();
    }
}

TEST_F(QuestsTest, ChatGreetsWavesAsksThenShowsItsBackground) {
    MakeGiver();
    Step(2);
    // Both flags are set first so that the checks below prove the chat clears them, rather than
    // finding them already false.
    playerAnim->SetBool("Move", true);
    playerAnim->SetBool("Run", true);
    double t0 = OpenChat();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(q->_text->text, "Hi");
    EXPECT_TRUE(playerAnim->GetBool("Hi"));
    EXPECT_FALSE(playerAnim->GetBool("Move"));
    EXPECT_FALSE(playerAnim->GetBool("Run"));
    EXPECT_FALSE(controller->enabled);
    // She turns to the giver about the vertical axis only.
    Vector3 f = player->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5);
    EXPECT_NEAR(f.x, f.z, 1e-4);
    EXPECT_GT(f.x, 0);

    // Just short of the 2.5 second mark, where the wave must still be on. The background comes two
    // seconds after the question, at 4.5, and is checked on both sides in the same way.
    StepTo(t0 + 2.48);
    EXPECT_TRUE(playerAnim->GetBool("Hi"));
    EXPECT_EQ(q->_text->text, "Hi");
    StepTo(t0 + 2.5);
    EXPECT_FALSE(playerAnim->GetBool("Hi"));
    EXPECT_EQ(q->_text->text, "Ready for the next mission?");
    StepTo(t0 + 4.48);
    EXPECT_FALSE(background->activeSelf());
    StepTo(t0 + 4.5);
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(q->isChatting);  // open until the player answers
}

TEST_F(QuestsTest, AcceptStartsTheMissionAtOnceAndClosesThreeSecondsLater) {
    MakeGiver();
    Step(2);
    OpenChat();
    // Lets the opening lines finish at 4.5 seconds, so that none of them can write over the line
    // shown on accepting.
    Run(5);
    EXPECT_EQ(q->_missionText->text, "Current mission: none");
    q->nextMission();
    double t0 = Time::timePrecise();
    EXPECT_TRUE(q->isMaking);
    EXPECT_EQ(q->_text->text, "See your current mission in the pause menu");
    // The label and the stored flag are looked at after frames have run, because the stored flag
    // is written during a frame.
    Step(2);
    EXPECT_EQ(q->_missionText->text, "Current mission: Chat with 5 students (0/5)");
    EXPECT_EQ(SettingsStore::GetInt("MakeMission"), 1);
    StepTo(t0 + 2.98);
    EXPECT_TRUE(q->isChatting);
    EXPECT_FALSE(controller->enabled);
    EXPECT_TRUE(menu->activeSelf());
    StepTo(t0 + 3);
    EXPECT_FALSE(q->isChatting);
    EXPECT_TRUE(controller->enabled);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_TRUE(q->isMaking);
}

TEST_F(QuestsTest, LeavingClosesAtOnceWhileTheOpeningLinesRunOn) {
    MakeGiver();
    Step(2);
    double t0 = OpenChat();
    // Leaves one second in, while the greeting is still showing, so the question and the
    // background are both still to come.
    Run(1);
    q->ExitChat();
    EXPECT_FALSE(q->isChatting);
    EXPECT_TRUE(controller->enabled);
    EXPECT_FALSE(menu->activeSelf());
    StepTo(t0 + 2.5);
    EXPECT_EQ(q->_text->text, "Ready for the next mission?");
    StepTo(t0 + 4.5);
    // The opening sequence is not cancelled by leaving: it still switches the background on,
    // though the menu stays closed.
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    // Still in the volume: holding E again opens it again at the next physics step.
    keys.Hold(KeyCode::E);
    Step(3);
    EXPECT_TRUE(q->isChatting);
}

TEST_F(QuestsTest, ActiveMissionCompletesOnItsConditionAndPays) {
    MakeGiver();
    Step(2);
    struct Case {
        const char* what;
        int mission;
        std::function<void()> set;
        const char* label;
        bool completes;
    };
    const char* letter = "Current mission: Take a letter on the second floor and put it on some table";
    std::vector<Case> cases = {
        {"four students", 0, [] { Statics::TalkStudants = 4; }, "Current mission: Chat with 5 students (4/5)", false},
        {"five students", 0, [] { Statics::TalkStudants = 5; }, "", true},
        {"letter not left", 1, [] { GameManager::isLeavedLetter = false; }, letter, false},
        {"letter left", 1, [] { GameManager::isLeavedLetter = true; }, letter, true},
        {"a mission with no check", 2, [] { GameManager::isLeavedLetter = true; }, "kept", false},
    };
    // The counters, the letter flag and the money are static and outlive a case, so each case puts
    // them back before its own change.
    for (auto& c : cases) {
        Statics::TalkStudants = 0;
        GameManager::isLeavedLetter = false;
        Money::_money = 10;
        // A marker text: the mission without a check must leave it alone, while the other cases
        // must replace it.
        q->_missionText->text = "kept";
        q->_mission = c.mission;
        q->isMaking = true;
        c.set();
        Step(3);
        // A completed mission leaves no mission under way for the next physics steps.
        EXPECT_EQ(q->_missionText->text, c.completes ? "Current mission: none" : c.label) << c.what;
        EXPECT_EQ(q->isMaking, !c.completes) << c.what;
        EXPECT_EQ(q->_mission, c.mission + (c.completes ? 1 : 0)) << c.what;
        // The pay is 20, so 10 becomes 30, and it must be paid once even though several frames
        // pass after the condition is met.
        EXPECT_EQ(Money::_money, c.completes ? 30 : 10) << c.what;
        // Three seconds outlast the 2.5 second view, so its ending cannot fall into the next case.
        Run(3);  // the waving view ends
    }
}

// The pause panel counts the conversations so far, never past the five asked for.
TEST(QuestsLine, TheConversationsMissionCountsTheStudentsTalkedTo) {
    struct Case {
        int talked;
        const char* line;
    };
    for (Case c : {Case{0, "Current mission: Chat with 5 students (0/5)"},
                   Case{2, "Current mission: Chat with 5 students (2/5)"},
                   Case{4, "Current mission: Chat with 5 students (4/5)"},
                   Case{5, "Current mission: Chat with 5 students (5/5)"},
                   Case{6, "Current mission: Chat with 5 students (5/5)"}})
        EXPECT_EQ(Quests::MissionLine(0, true, c.talked), c.line) << c.talked;
    // With no mission under way, the number and the count make no difference to the line.
    EXPECT_EQ(Quests::MissionLine(0, false, 2), "Current mission: none");
    EXPECT_EQ(Quests::MissionLine(1, true, 2),
              "Current mission: Take a letter on the second floor and put it on some table");
}

// A completed mission is told on the HUD with its pay for three real seconds, even behind the
// pause panel's slow motion.
TEST_F(QuestsTest, ACompletedMissionIsToldWithItsPayForThreeSeconds) {
    MakeGiver();
    auto& line = world->Make("Announcement").AddComponent<Announce>();
    auto& card = world->Make("Card");
    line._card = &card;
    line._text = &MakeText("AnnouncementText");
    // Completed reaches the HUD through this link; the other tests leave it unset and still
    // complete missions.
    q->_announce = &line;
    Step(2);
    EXPECT_FALSE(card.activeSelf());
    // At this scale three real seconds are only 0.15 game seconds, so a card timed in game time
    // would still be up at the last check.
    Time::SetTimeScale(0.05f);
    q->Completed();
    EXPECT_TRUE(card.activeSelf());
    EXPECT_EQ(line._text->text, "Mission complete: +20 \u00a5");
    world->Step(179);  // 2.98 real seconds
    EXPECT_TRUE(card.activeSelf());
    world->Step(2);  // 3.01
    EXPECT_FALSE(card.activeSelf());
    // The scale is global and would slow the tests that run after this one.
    Time::SetTimeScale(1);
}

TEST_F(QuestsTest, CompletedShowsThePlayerWavingForTwoAndAHalfSeconds) {
    MakeGiver();
    Money::_money = 10;
    Step(2);
    q->Completed();  // no mission under way: it still advances and pays
    double t0 = Time::timePrecise();
    EXPECT_EQ(q->_mission, 1);
    EXPECT_EQ(Money::_money, 30);
    // The two cameras swap: the main one goes off while the view of her waving is on, and they
    // swap back when it ends.
    EXPECT_FALSE(mainCam->gameObject().activeSelf());
    EXPECT_TRUE(showCam->activeSelf());
    EXPECT_TRUE(playerAnim->GetBool("Hi"));
    EXPECT_FALSE(controller->enabled);
    StepTo(t0 + 2.48);
    EXPECT_TRUE(showCam->activeSelf());
    StepTo(t0 + 2.5);
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_FALSE(showCam->activeSelf());
    EXPECT_FALSE(playerAnim->GetBool("Hi"));
    EXPECT_TRUE(controller->enabled);
    // The new mission number has reached the store by the time the view is over.
    EXPECT_EQ(SettingsStore::GetInt("Mission"), 1);
}

TEST_F(QuestsTest, ProgressComesFromTheStoreExceptInADevelopmentRun) {
    struct Case {
        const char* what;
        bool dev;
        std::vector<std::pair<const char*, int>> stored;
        int mission;
        bool making;
        int storedAfterFrame;  // "MakeMission" after the first frame
    };
    std::vector<Case> cases = {
        {"empty store", false, {}, 0, false, 0},
        {"mission 1 under way", false, {{"Mission", 1}, {"MakeMission", 1}}, 1, true, 1},
        {"mission 1 offered", false, {{"Mission", 1}, {"MakeMission", 0}}, 1, false, 0},
        {"an odd MakeMission", false, {{"Mission", 0}, {"MakeMission", 2}}, 0, false, 0},
        {"development run", true, {{"Mission", 1}, {"MakeMission", 1}}, 0, false, 0},
    };
    for (auto& c : cases) {
        // A fresh world for each case, because stored progress is read as the world begins. The
        // store and the run mode must therefore be set before Begin.
        world = std::make_unique<World>("School");
        SettingsStore::Instance().Clear();
        for (auto& [k, v] : c.stored) SettingsStore::SetInt(k, v);
        Application::Configure(false, c.dev, true);
        auto& giver = world->Make("Giver");
        auto& quests = giver.AddComponent<Quests>();
        // Only the label is wired; beginning and one frame need no player, menu or camera here.
        quests._missionText = &world->Make("Label").AddComponent<Text>();
        world->Begin();
        EXPECT_EQ(quests._mission, c.mission) << c.what;
        EXPECT_EQ(quests.isMaking, c.making) << c.what;
        // The default of -1 tells a missing key from a stored 0, so the empty store case proves
        // that 0 was really written.
        EXPECT_EQ(SettingsStore::GetInt("Mission", -1), c.mission) << c.what;
        if (c.stored.empty()) {
            EXPECT_EQ(SettingsStore::GetInt("MakeMission", -1), 0) << c.what;
        }
        if (c.dev) {
            // A development run starts from mission 0 and stores that number at once, but the old
            // MakeMission of 1 stays until the first frame writes 0 over it.
            EXPECT_EQ(SettingsStore::GetInt("MakeMission", -1), 1) << c.what << ": left alone";
        }
        world->Step(1);
        // From the first frame on the stored flag follows isMaking, so the odd value 2, which does
        // not count as under way, ends up as 0.
        EXPECT_EQ(SettingsStore::GetInt("MakeMission", -1), c.storedAfterFrame) << c.what;
    }
}

}  // namespace
