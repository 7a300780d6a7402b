// The menus played with the keys alone or a gamepad alone, on the real scenes: the house ad's
// card, a new game from the main menu and the cutscene's Skip, a setting changed and a key bound on the Controls page,
// a name typed and confirmed with Enter, Kana's mission taken and left, a student's chat, the
// pause menu by gamepad and by the arrows, and the buttons of the end of the day and of the game over.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// A script of key presses, each three frames after the last as a hand presses them, and dumps
// between them; written in order (each step is its own statement, so nothing reads the frame
// before the presses ahead of it have moved it on).
struct Presses {
    explicit Presses(int first, std::string start = "") : frame(first), text(std::move(start)) {}
    // "Return", "Down"...: pressed; "pad A": down, and up the next frame.
    Presses& Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            bool pad = k.rfind("pad ", 0) == 0;
            text += AtFrame(frame, pad ? k + " down" : "press " + k);
            if (pad) text += AtFrame(frame + 1, k + " up");
            frame += 3;
        }
        return *this;
    }
    Presses& Dump(const std::string& file, int later = 0) {
        text += AtFrame(frame + later, "dump " + file);
        return *this;
    }
    int frame;
    std::string text;
};

bool Chosen(const json& dump, const std::string& path) {
    for (const auto& [type, c] : Obj(dump, path)["components"].items())
        if (c.is_object() && c.contains("selected")) return c["selected"].get<bool>();
    ADD_FAILURE() << path << " is no control";
    return false;
}
// The one control chosen in the dump, or "" (the ring is drawn round it).
std::string ChosenOne(const json& dump) {
    std::string found;
    for (const auto& [path, o] : dump["objects"].items())
        for (const auto& [type, c] : o["components"].items())
            if (c.is_object() && c.value("selected", false)) {
                EXPECT_TRUE(found.empty()) << "two chosen: " << found << " and " << path;
                found = path;
            }
    return found;
}

}  // namespace

// The menu scenarios below open on the house ad's card, as a returning player's first menu of a run does.

// The ad's card by Enter (its one control, its Close), then New game by Enter: the cutscene, whose
// Skip is chosen, and which the Enter that started it does not skip; Escape skips it.
TEST(MenuKeys, TheAdsCardANewGameAndTheCutscenesSkipByKeys) {
    std::string dir = TempDir();
    Presses p(10, AtFrame(9, "dump " + dir + "/card.json"));
    p.Keys({"Return"}).Dump(dir + "/menu.json").Keys({"Return"});
    p.frame += 20;
    p.Dump(dir + "/cutscene.json").Keys({"Escape"});
    json end = RunScenario("MainMenu", p.text, p.frame + 4, ReturningPlayer());
    json card = ReadJson(dir + "/card.json"), menu = ReadJson(dir + "/menu.json");
    EXPECT_EQ(ChosenOne(card), "HouseAd/Card/Close");
    EXPECT_FALSE(menu["objects"].contains("HouseAd"));
    EXPECT_EQ(ChosenOne(menu), "Canvas/Menu/NewGame") << "the menu opens on its first button";
    json cutscene = ReadJson(dir + "/cutscene.json");
    EXPECT_EQ(cutscene["scene"], "1Cutscene");
    EXPECT_EQ(ChosenOne(cutscene), "Canvas/Skip");
    EXPECT_EQ(end["scene"], "School");
}

// The same with a gamepad: A closes the card; the D-pad goes down the column and round it, and up
// it again; B has nothing to go back from on the main menu, and A on New game starts the day.
TEST(MenuKeys, TheMainMenuByGamepad) {
    std::string dir = TempDir();
    Presses p(10);
    p.Keys({"pad A", "pad DPadDown", "pad DPadDown"}).Dump(dir + "/down.json");
    p.Keys({"pad DPadUp", "pad DPadUp", "pad DPadUp"}).Dump(dir + "/round.json");
    p.Keys({"pad DPadDown", "pad B"}).Dump(dir + "/back.json").Keys({"pad A"});
    json end = RunScenario("MainMenu", p.text, p.frame + 10, ReturningPlayer());
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/down.json")), "Canvas/Menu/Tutorial");
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/round.json")), "Canvas/Menu/Quit") << "up from the top: round to the bottom";
    json back = ReadJson(dir + "/back.json");
    EXPECT_EQ(ChosenOne(back), "Canvas/Menu/NewGame");
    EXPECT_TRUE(Active(back, "Canvas/Menu"));
    EXPECT_EQ(end["scene"], "1Cutscene");
}

// Settings by keys: up round the column to Settings, Enter; the shadows switched off with Enter,
// the sound down two steps with Left; on the Controls page Interact given G; Escape back to the
// settings on their Controls button, and Escape again back to the menu on its Settings button.
TEST(MenuKeys, ASettingChangedAndAKeyBoundByKeysAndBackByEscape) {
    std::string dir = TempDir();
    const std::string card = "Canvas/Settings/Panel/Card/";
    Presses p(10);
    p.Keys({"Return", "Up", "Up", "Return"}).Dump(dir + "/open.json");
    p.Keys({"Down", "Return", "Down", "Left", "Left"}).Dump(dir + "/changed.json");
    p.Keys({"Down", "Down", "Down", "Down", "Left"}).Dump(dir + "/controls.json");
    p.Keys({"Return", "Down", "Down", "Down", "Down", "Down", "Return"}).Dump(dir + "/waiting.json");
    p.Keys({"G", "Escape"}).Dump(dir + "/settings.json").Keys({"Escape"}).Dump(dir + "/menu.json");
    json end = RunScenario("MainMenu", p.text, p.frame + 4, ReturningPlayer());

    json open = ReadJson(dir + "/open.json");
    EXPECT_TRUE(Active(open, "Canvas/Settings/Panel"));
    EXPECT_EQ(ChosenOne(open), card + "Resolution");
    json changed = ReadJson(dir + "/changed.json");
    EXPECT_EQ(ChosenOne(changed), card + "Sound");
    EXPECT_EQ(changed["store"]["Shadows"]["value"], 0);
    EXPECT_FLOAT_EQ(changed["store"]["Sound"]["value"].get<float>(), 0.9f);
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/controls.json")), card + "Controls");
    json waiting = ReadJson(dir + "/waiting.json");
    EXPECT_EQ(ChosenOne(waiting), "Canvas/Controls/Panel/Card/InteractKey");
    EXPECT_EQ(Comp(waiting, "Canvas/Controls", "ControlsMenu")["waiting"], 5) << "Enter chose; it was not bound";
    json settings = ReadJson(dir + "/settings.json");
    EXPECT_FALSE(Active(settings, "Canvas/Controls/Panel"));
    EXPECT_TRUE(Active(settings, "Canvas/Settings/Panel"));
    EXPECT_TRUE(Chosen(settings, card + "Controls")) << "back on the button that opened the page";
    EXPECT_NE(settings["store"]["Controls"]["value"].get<std::string>().find("Interact=G/"), std::string::npos);
    json menu = ReadJson(dir + "/menu.json");
    EXPECT_FALSE(Active(menu, "Canvas/Settings/Panel"));
    EXPECT_EQ(ChosenOne(menu), "Canvas/SettingsButton");
    EXPECT_EQ(end["scene"], "MainMenu");
}

// The name by keys: down to Name, Enter; the field has the keyboard as the panel opens; letters,
// then Enter confirms them, as the Enter button does.
TEST(MenuKeys, ANameTypedAndConfirmedWithEnter) {
    std::string dir = TempDir();
    Presses p(10);
    p.Keys({"Return", "Down", "Down", "Down", "Return"}).Dump(dir + "/open.json");
    p.Keys({"H", "I", "N", "A", "Return"}).Dump(dir + "/entered.json");
    json end = RunScenario("MainMenu", p.text, p.frame + 200, ReturningPlayer());
    json open = ReadJson(dir + "/open.json");
    EXPECT_TRUE(Active(open, "Canvas/NamePanel"));
    EXPECT_EQ(ChosenOne(open), "Canvas/NamePanel/Input");
    json entered = ReadJson(dir + "/entered.json");
    EXPECT_EQ(entered["statics"]["Name"]["_PlayerName"], "hina");
    EXPECT_FALSE(Comp(entered, "Canvas/NamePanel/Input", "InputField")["interactable"]) << "confirming";
    EXPECT_EQ(end["store"]["Name"]["value"], "hina");
    EXPECT_EQ(Comp(end, "Canvas/Menu/Greeting", "Text")["text"], "Hi hina!");
    EXPECT_FALSE(Active(end, "Canvas/NamePanel")) << "closed once confirmed";
    EXPECT_EQ(ChosenOne(end), "Canvas/Menu/Name");
}

// Kana's chat by keys: once her choice shows, Accept is chosen and Enter takes the mission; in
// another day, Escape is "Not now". While her chat is open W moves nobody.
TEST(MenuKeys, KanasMissionTakenWithEnterAndLeftWithEscape) {
    std::string dir = TempDir();
    std::string open = At(0.3, "warp Player @Spots/Giver") + At(0.4, "hold E") + At(0.6, "release E");
    json taken = RunScenario("School",
                             open + At(1.0, "hold W") + At(5.2, "release W") + At(5.3, "dump " + dir + "/choice.json") +
                                 At(5.4, "press Return") + At(5.6, "dump " + dir + "/taken.json"),
                             int(9.5 * 60));
    json choice = ReadJson(dir + "/choice.json");
    EXPECT_TRUE(Active(choice, "Canvas/ChatMenu/Background"));
    EXPECT_EQ(ChosenOne(choice), "Canvas/ChatMenu/Background/Accept");
    EXPECT_LT(Distance(Obj(choice, "Player")["position"], Obj(choice, "Spots/Giver")["position"]), 0.05f)
        << "W did nothing behind the chat";
    json accepted = ReadJson(dir + "/taken.json");
    EXPECT_TRUE(Comp(accepted, "MissionGiver", "Quests")["isMaking"]);
    EXPECT_EQ(Comp(accepted, "Canvas/ChatMenu/Text", "Text")["text"], "See your current mission in the pause menu");
    EXPECT_FALSE(Active(taken, "Canvas/ChatMenu"));
    EXPECT_TRUE(Comp(taken, "MissionGiver", "Quests")["isMaking"]);
    EXPECT_TRUE(Comp(taken, "Player", "PlayerController")["enabled"]);

    json left = RunScenario("School", open + At(5.4, "press Escape") + At(5.6, "dump " + dir + "/left.json"), 6 * 60);
    json l = ReadJson(dir + "/left.json");
    EXPECT_FALSE(Active(l, "Canvas/ChatMenu"));
    EXPECT_FALSE(Comp(l, "MissionGiver", "Quests")["isChatting"]);
    EXPECT_FALSE(Comp(l, "MissionGiver", "Quests")["isMaking"]);
    EXPECT_FALSE(Comp(l, "Canvas/Pause", "PauseMenu")["isPaused"]) << "the Escape was the chat's";
    EXPECT_TRUE(Comp(left, "Player", "PlayerController")["enabled"]);
}

// A student's chat by keys: Enter on "Follow me" and she follows; with another, Right to Bye and
// Enter; with a third, Escape says Bye.
TEST(MenuKeys, AStudentsChatByKeys) {
    std::string dir = TempDir();
    const char* students[] = {"Yui", "Mei", "Aoi"};
    const char* answer[] = {"Return", "Right", "Escape"};
    std::string s;
    double t = 0.3;
    for (int i = 0; i < 3; ++i) {
        std::string dx = std::to_string(3 * i - 3);
        s += At(t, "warp Students/" + std::string(students[i]) + " @Spots/Lawn " + dx + " 0 1.2") +
             At(t, "warp Player @Spots/Lawn " + dx + " 0 0") + At(t, "face Player @Students/" + std::string(students[i])) +
             At(t + 0.1, "press E") + At(t + 0.3, "dump " + dir + "/open" + std::to_string(i) + ".json") +
             At(t + 0.4, "press " + std::string(answer[i]));
        if (i == 1) s += At(t + 0.5, "dump " + dir + "/bye.json") + At(t + 0.6, "press Return");
        s += At(t + 0.8, "dump " + dir + "/closed" + std::to_string(i) + ".json");
        t += 1.0;
    }
    RunScenario("School", s, int(t * 60) + 10);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(students[i]);
        json o = ReadJson(dir + "/open" + std::to_string(i) + ".json");
        EXPECT_TRUE(Active(o, "Canvas/Chat"));
        EXPECT_EQ(ChosenOne(o), "Canvas/Chat/Follow");
        json c = ReadJson(dir + "/closed" + std::to_string(i) + ".json");
        EXPECT_FALSE(Active(c, "Canvas/Chat"));
        EXPECT_TRUE(Comp(c, "Player", "PlayerController")["enabled"]);
        EXPECT_EQ(Comp(c, "Students/" + std::string(students[i]), "NPC")["isPlayerFollow"], i == 0);
    }
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/bye.json")), "Canvas/Chat/Bye");
}

// The pause menu by gamepad: Start pauses on Resume; down to double speed, A switches it; up to
// Resume, A resumes at double speed.
TEST(MenuKeys, ThePauseMenuByGamepad) {
    std::string dir = TempDir();
    Presses p(20);
    p.Keys({"pad Start"}).Dump(dir + "/paused.json");
    p.Keys({"pad DPadDown", "pad A"}).Dump(dir + "/double.json");
    p.Keys({"pad DPadUp", "pad A"}).Dump(dir + "/resumed.json");
    RunScenario("School", p.text, p.frame + 10);
    json paused = ReadJson(dir + "/paused.json");
    EXPECT_TRUE(Comp(paused, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_EQ(ChosenOne(paused), "Canvas/Pause/Panel/Card/Resume");
    json twice = ReadJson(dir + "/double.json");
    EXPECT_EQ(ChosenOne(twice), "Canvas/Pause/Panel/Card/DoubleSpeed");
    EXPECT_TRUE(Comp(twice, "Canvas/Pause", "PauseMenu")["isTwoTime"]);
    EXPECT_TRUE(Comp(twice, "Canvas/Pause/Panel/Card/DoubleSpeed", "Toggle")["isOn"]);
    json resumed = ReadJson(dir + "/resumed.json");
    EXPECT_FALSE(Comp(resumed, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_FALSE(Active(resumed, "Canvas/Pause/Panel"));
    EXPECT_EQ(resumed["statics"]["GameManager"]["_timeScale"], 2);
    EXPECT_EQ(ChosenOne(resumed), "") << "no menu in front: nothing is chosen";
}

// The pause menu by the arrows, 120 ms apart as the playtester pressed them: Escape, Down four
// times from Resume past the three switches to Settings, Right to Main menu beside it (not the
// switch above), Left back to Settings; Up to the last switch, Enter flips it, Down leaves it.
TEST(MenuKeys, ThePauseMenusArrowsReachSettingsAndMainMenuBelowTheSwitches) {
    std::string dir = TempDir();
    std::string script;
    int frame = 20;
    auto press = [&](const std::string& key) {
        script += AtFrame(frame, "press " + key);
        frame += 7;  // 120 ms at 60 frames a second
    };
    auto dump = [&](const std::string& name) { script += AtFrame(frame - 6, "dump " + dir + "/" + name + ".json"); };
    press("Escape");
    for (int i = 0; i < 4; ++i) press("Down");
    dump("settings");
    press("Right");
    dump("menu");
    press("Left");
    dump("back");
    press("Up");
    press("Return");
    dump("flipped");
    press("Down");
    dump("down");
    RunScenario("School", script, frame + 5);
    const std::string card = "Canvas/Pause/Panel/Card/";
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/settings.json")), card + "Settings");
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/menu.json")), card + "Menu");
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/back.json")), card + "Settings");
    json before = ReadJson(dir + "/back.json"), flipped = ReadJson(dir + "/flipped.json");
    EXPECT_EQ(ChosenOne(flipped), card + "InvertY");
    EXPECT_NE(Comp(flipped, card + "InvertY", "Toggle")["isOn"], Comp(before, card + "InvertY", "Toggle")["isOn"]);
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/down.json")), card + "Settings");
}

// The end of the day by keys: Play again is chosen, Right goes to Main menu and Left back; Enter
// plays the day again.
TEST(MenuKeys, PlayAgainFromTheEndOfTheDayByKeys) {
    std::string dir = TempDir();
    Presses p(60, At(0.5, "call @FinishPoint:FinishDay FinishToday") + AtFrame(59, "dump " + dir + "/won.json"));
    p.Keys({"Right"}).Dump(dir + "/right.json").Keys({"Left", "Return"});
    json end = RunScenario("School", p.text, p.frame + 10);
    json won = ReadJson(dir + "/won.json");
    EXPECT_TRUE(Active(won, "Canvas/DayEnd"));
    EXPECT_EQ(ChosenOne(won), "Canvas/DayEnd/PlayAgain");
    EXPECT_EQ(ChosenOne(ReadJson(dir + "/right.json")), "Canvas/DayEnd/MainMenu");
    EXPECT_EQ(end["scene"], "School");
    EXPECT_FALSE(Active(end, "Canvas/DayEnd")) << "a new day";
    EXPECT_EQ(end["timeScale"], 1);
}

// The game-over view's one button by Enter: back to the menu.
TEST(MenuKeys, TheGameOverButtonByKeys) {
    std::string dir = TempDir();
    Presses p(60, At(0.5, "call @GameManager:GameManager GameOver") + AtFrame(59, "dump " + dir + "/over.json"));
    p.Keys({"Down", "Return"});
    json end = RunScenario("School", p.text, p.frame + 10);
    json over = ReadJson(dir + "/over.json");
    EXPECT_TRUE(Active(over, "Canvas/GameOver"));
    EXPECT_EQ(ChosenOne(over), "Canvas/GameOver/BackMenu");
    EXPECT_EQ(end["scene"], "MainMenu");
}

// The outfit view at the bedroom mirror by keys: Right to the uniform's next, Enter twice; down
// to the hair's, Enter; Done by Tab round to it and Enter.
TEST(MenuKeys, TheOutfitViewByKeys) {
    std::string dir = TempDir();
    std::string s = "at 0 ads fail load\n" + AtFrame(5, "click Canvas/Menu/WakeUp") +
                    AtFrame(8, "warp Player @Spots/Mirror") + AtFrame(10, "hold E") + AtFrame(14, "release E");
    Presses p(20, s + AtFrame(19, "dump " + dir + "/open.json"));
    p.Keys({"Right", "Return", "Return", "Down", "Return"}).Dump(dir + "/chosen.json");
    p.Keys({"Tab", "Tab", "Tab", "Return"});
    json end = RunScenario("MainMenu", p.text, p.frame + 6, ReturningPlayer());
    json open = ReadJson(dir + "/open.json");
    EXPECT_TRUE(Active(open, "Canvas/Outfit"));
    EXPECT_EQ(ChosenOne(open), "Canvas/Outfit/UniformBack");
    json chosen = ReadJson(dir + "/chosen.json");
    EXPECT_EQ(ChosenOne(chosen), "Canvas/Outfit/HairNext");
    EXPECT_EQ(chosen["store"]["clothes"]["value"], 2);
    EXPECT_EQ(chosen["store"]["hairs"]["value"], 1);
    EXPECT_FALSE(Active(end, "Canvas/Outfit")) << "Done";
    EXPECT_TRUE(Comp(end, "Player", "PlayerController")["enabled"]);
}
