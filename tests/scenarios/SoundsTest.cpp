// What she does is heard, end to end through the game binary, headless: each action starts its
// own sound on the player (the silent backend keeps a sound playing for its clip's length), the
// menus click, the end of the day plays on while the game stands still, and the cutscene has
// its street and a note for each line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// The player's source for one action's sound.
const json& Sound(const json& dump, const std::string& clip) {
    return Comp(dump, "Player/Sounds/" + clip, "AudioSource");
}

// Every action sound that plays in the dump.
std::vector<std::string> AllPlaying(const json& dump) {
    std::vector<std::string> out;
    const std::string prefix = "Player/Sounds/";
    for (const auto& [path, o] : dump["objects"].items())
        if (path.rfind(prefix, 0) == 0 && o["components"]["AudioSource"]["isPlaying"].get<bool>())
            out.push_back(path.substr(prefix.size()));
    return out;
}
using Clips = std::vector<std::string>;

// The sounds that began between two dumps.
Clips Started(const json& before, const json& after) {
    Clips was = AllPlaying(before), out;
    for (const std::string& c : AllPlaying(after))
        if (std::find(was.begin(), was.end(), c) == was.end()) out.push_back(c);
    return out;
}

// The gate before the burial, the knife, the kill, the body lifted and dropped, the hole, the
// burial, the cleaning and the gate again: each moment starts its own sound and no other.
TEST(Sounds, EachStepOfTheDayIsHeardAsItHappens) {
    std::string dir = TempDir();
    // A dump a frame before the action and one a few frames after.
    auto around = [&](double t, const std::string& name) {
        return At(t - 0.02, "dump " + dir + "/" + name + "-before.json") +
               At(t + 0.05, "dump " + dir + "/" + name + ".json");
    };
    auto started = [&](const std::string& name) {
        return Started(ReadJson(dir + "/" + name + "-before.json"), ReadJson(dir + "/" + name + ".json"));
    };
    std::string s;
    s += At(0.2, "warp Player @Spots/Gate") + At(0.3, "hold E") + At(0.4, "release E") + around(0.3, "balloon");
    s += At(1.3, "warp Player @Spots/Knife 0 0 -0.6") + At(1.4, "press E") + around(1.4, "taken");
    s += At(2.0, "warp Player @Students/Rival1 0 0 -1.5") + At(2.0, "face Player @Students/Rival1") +
         At(2.05, "press F");
    // Taking her up lets the knife fall: the lift and the knife on the ground.
    s += At(3.6, "warp Player @Students/Rival1/Hips 0 0 -0.6") + At(3.7, "press E") + around(3.7, "lifted");
    s += At(4.0, "warp Player @Spots/Burial1 0 0 -1.5") + At(4.0, "face Player @Spots/Burial1") +
         At(4.3, "press Q") + around(4.3, "dropped");
    s += At(4.8, "warp Player @Spots/Burial1 0 0 1.2") + At(4.9, "hold E") + At(5.0, "release E") +
         around(4.9, "dug");
    s += At(5.3, "warp Player @Spots/Burial1 0 0 -1.5") + At(5.4, "press E") + At(5.8, "hold E") +
         At(5.9, "release E") + around(5.8, "buried");
    s += At(6.5, "warp Player @Spots/Cleaning 0 0 0.5") + At(6.6, "hold E") + At(6.7, "release E") +
         around(6.6, "cleaned");
    s += At(7.2, "warp Player @Spots/Gate") + At(7.3, "hold E") + At(7.28, "dump " + dir + "/won-before.json");
    // The won day stands still (game time stops at 7.3 s, frame 438): frames count from here.
    s += "at frame 445 dump " + dir + "/won.json\n";
    s += "at frame 445 release E\n";
    s += "at frame 560 dump " + dir + "/later.json\n";  // 1.9 s on: the tune is still playing
    s += "at frame 590 dump " + dir + "/over.json\n";   // 2.4 s on: it has ended, in real time
    RunScenario("School", s, 600);

    EXPECT_EQ(AllPlaying(ReadJson(dir + "/balloon-before.json")), Clips{});
    EXPECT_EQ(started("balloon"), Clips{"NotYet"});
    EXPECT_EQ(started("taken"), Clips{"Take"});
    EXPECT_EQ(started("lifted"), (Clips{"Lift", "WeaponDrop"}));
    EXPECT_EQ(Sound(ReadJson(dir + "/lifted.json"), "Lift")["clip"], "Lift");
    EXPECT_EQ(started("dropped"), Clips{"BodyDrop"});
    EXPECT_EQ(started("dug"), Clips{"Dig"});
    // The body goes into the ground: buried, not dropped.
    EXPECT_EQ(started("buried"), Clips{"Bury"});
    EXPECT_TRUE(Comp(ReadJson(dir + "/buried.json"), "BurialSpots/Burial1", "Bury")["isBuryComplete"]);
    EXPECT_EQ(started("cleaned"), Clips{"Clean"});
    EXPECT_EQ(ReadJson(dir + "/cleaned.json")["statics"]["BloodManager"]["_blood"], 0);
    json won = ReadJson(dir + "/won.json");
    EXPECT_TRUE(Active(won, "Canvas/DayEnd"));
    EXPECT_EQ(started("won"), Clips{"DayEnd"});
    // Her tune plays on in real time while the day stands; the sounds of the day wait with it.
    auto playing = [](const json& d, const std::string& c) { return Sound(d, c)["isPlaying"].get<bool>(); };
    EXPECT_TRUE(playing(ReadJson(dir + "/later.json"), "DayEnd"));
    json over = ReadJson(dir + "/over.json");
    EXPECT_FALSE(playing(over, "DayEnd"));
    EXPECT_TRUE(playing(over, "Clean"));
}

// The letter taken on the second floor and left on a desk; the bicycle mounted, ridden (its
// wheels heard only while it rolls) and left.
TEST(Sounds, TheLetterAndTheBicycleAreHeard) {
    std::string dir = TempDir();
    auto dump = [&](double t, const std::string& name) { return At(t, "dump " + dir + "/" + name + ".json"); };
    std::string s;
    // One second of holding takes the letter (at 1.4 s); the desk takes it a second later.
    s += At(0.3, "warp Player @Spots/Letter") + At(0.4, "hold E") + dump(1.35, "holding") + dump(1.45, "taken") +
         At(1.5, "release E");
    s += At(2.0, "warp Player @Spots/DeskSide") + At(2.1, "hold E") + dump(3.15, "left") + At(3.3, "release E");
    s += At(4.0, "warp Player @Courtyard/Bicycle 0 0 0") + At(4.1, "hold E") + At(4.15, "release E") +
         dump(4.2, "mounted");
    s += At(4.3, "joystick 0 1") + dump(4.8, "riding") + At(5.0, "joystick 0 0") + dump(5.3, "standing");
    s += At(5.4, "hold Q") + At(5.45, "release Q") + dump(5.5, "off");
    RunScenario("School", s, int(5.6 * 60));

    EXPECT_EQ(AllPlaying(ReadJson(dir + "/holding.json")), Clips{});
    json taken = ReadJson(dir + "/taken.json");
    EXPECT_TRUE(taken["statics"]["GameManager"]["_letter"]);
    EXPECT_EQ(AllPlaying(taken), Clips{"LetterTake"});
    json left = ReadJson(dir + "/left.json");
    EXPECT_TRUE(left["statics"]["GameManager"]["isLeavedLetter"]);
    EXPECT_EQ(AllPlaying(left), Clips{"LetterLeave"});
    json mounted = ReadJson(dir + "/mounted.json");
    EXPECT_TRUE(mounted["statics"]["GameManager"]["isRide"]);
    EXPECT_EQ(AllPlaying(mounted), Clips{"BikeOn"});
    json riding = ReadJson(dir + "/riding.json");
    EXPECT_EQ(AllPlaying(riding), (Clips{"BikeOn", "BikeRide"}));
    EXPECT_TRUE(Sound(riding, "BikeRide")["loop"]);
    EXPECT_EQ(AllPlaying(ReadJson(dir + "/standing.json")), Clips{});
    json off = ReadJson(dir + "/off.json");
    EXPECT_FALSE(off["statics"]["GameManager"]["isRide"]);
    EXPECT_EQ(AllPlaying(off), Clips{"BikeOff"});
}

// A menu button clicks as it is used, whether the game runs or stands paused.
TEST(Sounds, MenuButtonsClick) {
    std::string dir = TempDir();
    json menu = RunScenario("MainMenu",
                            "at 1.0 dump " + dir + "/before.json\n"
                            "at 1.0 click Canvas/Menu/Credits\n"
                            "at 1.05 dump " + dir + "/clicked.json\n",
                            120);
    EXPECT_FALSE(Comp(ReadJson(dir + "/before.json"), "Canvas", "Canvas")["isClicking"]);
    json clicked = ReadJson(dir + "/clicked.json");
    EXPECT_EQ(Comp(clicked, "Canvas", "Canvas")["clickSound"], "Click");
    EXPECT_TRUE(Comp(clicked, "Canvas", "Canvas")["isClicking"]);
    EXPECT_FALSE(Comp(menu, "Canvas", "Canvas")["isClicking"]);  // a click is short

    json paused = RunScenario("School",
                              "at 0.5 call @Canvas/Pause:PauseMenu Pause true\n"
                              // Game time all but stands while paused: frames count.
                              "at frame 60 click Canvas/Pause/Panel/Card/Resume\n",
                              62);
    EXPECT_TRUE(Comp(paused, "Canvas", "Canvas")["isClicking"]);
}

// The street before school is heard from the start, and each line of dialogue brings a note.
TEST(Sounds, TheCutsceneHasItsStreetAndANoteForEachLine) {
    std::string dir = TempDir();
    json end = RunScenario("1Cutscene",
                           "at 21.4 dump " + dir + "/before.json\n"
                           "at 21.55 dump " + dir + "/line.json\n",
                           int(21.7 * 60));
    json before = ReadJson(dir + "/before.json");
    EXPECT_TRUE(Comp(before, "Ambience", "AudioSource")["isPlaying"]);
    EXPECT_FALSE(Comp(before, "LineSound", "AudioSource")["isPlaying"]);
    json line = ReadJson(dir + "/line.json");
    EXPECT_EQ(Comp(line, "Canvas/Dialogue/Line", "Text")["text"],
              "Senpai: Hi, I'm new here and I wanted to know your name");
    EXPECT_TRUE(Comp(line, "LineSound", "AudioSource")["isPlaying"]);
    EXPECT_TRUE(Comp(end, "Ambience", "AudioSource")["isPlaying"]);
}

}  // namespace
