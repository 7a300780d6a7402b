// The recording reader: it takes whatever the recorder writes (any step the clock gave, a scene
// file with a space, the start's log), and refuses, with one printable line naming the line,
// anything else: a script's commands above all, which would let a "bug report" write files.
#include "runner/Recording.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace kokoro;

namespace {
const std::string kHead = "recording 1\nseed 4\nscene School\nscreen 640 360 window keep native 1280 720\nstore {}\n";

// The refusal of a recording, or "" when it reads.
std::string Refusal(const std::string& text) {
    try {
        ReadRecording(text, "bug.rec");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(Recording, WhatTheRecorderWritesReadsBack) {
    // A stalled session (a laptop suspended for an hour) and the steps %.17g writes.
    Recording r =
        ReadRecording("\xEF\xBB\xBF# A recorded session.\r\n" + kHead +
                          "log warn settings%20store%3A%20%27Fov%27%20dropped\nnotice The%20game%20closed\n"
                          "step 1 0.016666666666666666\nat frame 1 hold W\nat frame 2 focus out\n"
                          "step 2 11.000000000000002\nat frame 2 type Canvas/Name%20Field/Input Sa%20ku\n"
                          "at frame 3 pointer down 0 10 20\nstep 3 3600\nstep 4 0\nstep 5 1.0000000000000001e-05\n"
                          "at frame 5 stick look 0.5 -0.25\nat frame 6 release W\n",
                      "bug.rec");
    EXPECT_EQ(r.seed, 4u);
    EXPECT_EQ(r.scene, "School");
    ASSERT_EQ(r.steps.size(), 5u);
    EXPECT_DOUBLE_EQ(r.steps[1], 11.000000000000002);
    EXPECT_DOUBLE_EQ(r.steps[2], 3600);
    EXPECT_DOUBLE_EQ(r.steps[4], 1e-5);
    ASSERT_EQ(r.startup.size(), 2u);
    EXPECT_EQ(r.startup[0].kind, Recording::Said::Kind::Warn);
    EXPECT_EQ(r.startup[0].text, "settings store: 'Fov' dropped");
    EXPECT_EQ(r.startup[1].kind, Recording::Said::Kind::Notice);
    EXPECT_EQ(r.startup[1].text, "The game closed");
    ASSERT_EQ(r.commands.size(), 6u);
    int frames[] = {1, 2, 2, 3, 5, 6};
    for (size_t i = 0; i < r.commands.size(); ++i) {
        EXPECT_TRUE(r.commands[i].byFrame);
        EXPECT_EQ(r.commands[i].frame, frames[i]) << i;
    }
    auto* typed = std::get_if<TypeCommand>(&r.commands[2].action);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->widget, "Canvas/Name Field/Input");
    EXPECT_EQ(typed->text, "Sa ku");

    // A scene file with a space in its path, and a store of every kind.
    Recording file = ReadRecording(
        "recording 1\nscene /home/sakura/My%20Scenes/School.json\n"
        "store {\"Money\":{\"type\":\"int\",\"value\":10},\"Fov\":{\"type\":\"float\",\"value\":60.5},"
        "\"Name\":{\"type\":\"string\",\"value\":\"さくら\"}}\nstep 1 0.02\n",
        "bug.rec");
    EXPECT_EQ(file.scene, "/home/sakura/My Scenes/School.json");
    ASSERT_EQ(file.store.size(), 3u);

    // The window numbers each new touch one more than the last: a long session on a phone passes
    // 64 touches, and any of its numbers reads.
    for (const char* id : {"0", "64", "65", "2147483647"}) {
        Recording touch = ReadRecording(kHead + "step 1 0.02\nat frame 1 pointer down " + id + " 10 20\n", "bug.rec");
        ASSERT_EQ(touch.commands.size(), 1u) << id;
        EXPECT_EQ(std::to_string(std::get<PointerCommand>(touch.commands[0].action).pointer), id);
    }
}

TEST(Recording, AnythingTheRecorderNeverWritesRefusesTheFile) {
    const std::string s1 = kHead + "step 1 0.02\n";  // line 6 is the first after it
    struct Case {
        std::string text, refusal;
    } cases[] = {
        // A script's commands: they act on the game and its files, not as the player's input.
        {s1 + "at frame 1 dump /home/sakura/.bashrc\n", "bug.rec:7: 'dump' is a script's command"},
        {s1 + "at frame 1 call @Canvas:PauseMenu Menu\n", ":7: 'call' is a script's command"},
        {s1 + "at frame 1 warp Player 0 -100 0\n", ":7: 'warp' is a script's command"},
        {s1 + "at frame 1 set Canvas/Settings/Fov 55\n", ":7: 'set' is a script's command"},
        {s1 + "at frame 1 click Canvas/Pause/Resume\n", ":7: 'click' is a script's command"},
        {s1 + "at frame 1 ads fail init\n", ":7: 'ads' is a script's command"},
        {s1 + "at frame 1 face Player @Students/Rival1\n", ":7: 'face' is a script's command"},
        {s1 + "at frame 1 press E\n", ":7: 'press' is a script's command"},
        {s1 + "at frame 1 joystick 0 1\n", ":7: 'joystick' is a script's command"},
        {s1 + "at 0.5 hold W\n", ":7: a recording's input waits for its frame"},
        {s1 + "hello\n", ":7: 'hello' is not a line of a recording"},
        {s1 + "at frame 1 hold W # and a comment\n", ":7: usage: hold|release|press KEY"},
        // Input in frame order, at its step's frame or the next.
        {s1 + "at frame 2 hold W\nat frame 1 hold D\n", ":8: input at frame 1 after input at frame 2"},
        {s1 + "at frame 3 hold W\n", ":7: input at frame 3 after step 1"},
        {s1 + "step 2 0.02\nstep 3 0.02\nat frame 2 hold W\n", ":9: input at frame 2 after step 3"},
        {kHead + "at frame 0 hold W\n", ":6: input at frame 0 after step 0"},
        {s1 + "at frame 0x1 hold W\n", ":7: bad frame number '0x1'"},
        {s1 + "at frame 1 pointer down 2147483648 1 1\n", ":7: '2147483648' is not a pointer number"},
        {s1 + "at frame 1 pointer down 1.5 1 1\n", ":7: '1.5' is not a pointer number"},
        {s1 + "at frame 1 pointer down -1 1 1\n", ":7: '-1' is not a pointer number"},
        // Steps: numbered in turn, in decimal, finite, never negative.
        {s1 + "step 3 0.02\n", ":7: step 3 after step 1"},
        {s1 + "step +2 0.02\n", ":7: usage: step FRAME SECONDS"},
        {s1 + "step 2 0x1p-6\n", ":7: '0x1p-6' is hexadecimal"},
        {s1 + "step 2 -0.02\n", ":7: '-0.02' is not a time step"},
        {s1 + "step 2 inf\n", ":7: 'inf' is not a time step"},
        {s1 + "step 2 nan\n", ":7: 'nan' is not a time step"},
        {s1 + "step 2 1e400\n", ":7: '1e400' is not a time step"},
        // The header: once each, before the first step.
        {"seed 1\nrecording 1\nscene School\n", ":1: not a recording (it starts 'seed 1'"},
        {"recording 2\nscene School\n", ":1: not a recording this game can play"},
        {kHead + "recording 1\n", ":6: 'recording' is given twice"},
        {kHead + "seed 5\n", ":6: 'seed' is given twice"},
        {kHead + "scene City\n", ":6: 'scene' is given twice"},
        {kHead + "screen 640 360 window keep native 1280 720\n", ":6: 'screen' is given twice"},
        {kHead + "store {}\n", ":6: 'store' is given twice"},
        {s1 + "notice Hello\n", ":7: 'notice' belongs to the header, before the first step"},
        {s1 + "log warn x\n", ":7: 'log' belongs to the header"},
        {kHead + "log shout x\n", ":6: usage: log game|warn|error TEXT"},
        {"recording 1\nseed 0x10\n", ":2: usage: seed N"},
        {"recording 1\nseed -1\n", ":2: usage: seed N"},
        {"recording 1\nscene School City\n", ":2: usage: scene NAME|FILE.json"},
        {"recording 1\nscreen 0x280 360 window keep native 1280 720\n", ":2: usage: screen W H"},
        {"recording 1\nstore {oops\n", ":2: the store line is not JSON"},
        {"recording 1\nstore []\n", ":2: the store holds no lists"},
        {"recording 1\nstore {\"Money\":{\"type\":\"int\",\"value\":1},\"Money\":{\"type\":\"int\",\"value\":2}}\n",
         ":2: the store gives 'Money' twice"},
        {"recording 1\nstore {\"Money\":{\"type\":\"int\",\"type\":\"float\",\"value\":2}}\n",
         ":2: the store gives 'type' twice"},
        {"recording 1\nstore {\"Money\":{\"type\":\"int\",\"value\":\"ten\"}}\n",
         ":2: the store's entry 'Money' is not one the game writes"},
        {"recording 1\nstore {\"Fov\":{\"type\":\"float\",\"value\":1e39}}\n", ":2: the store's entry 'Fov'"},
        {"recording 1\nstore {\"Money\":{\"type\":\"int\",\"value\":1,\"extra\":{}}}\n",
         ":2: the store nests deeper than its entries"},
        {"recording 1\nstep 1 0.02\n", "bug.rec: the recording names no scene"},
        {"", "bug.rec: not a recording (no 'recording 1' line)"},
        // Words reach the line escaped and cut.
        {s1 + "at frame 1 hold \x1b]0;owned\x07\n", ":7: unknown key '\\x1b]0;owned\\x07'"},
        {s1 + "\x1b[2J" + std::string(40000, 'z') + "\n",
         ":7: '\\x1b[2J" + std::string(kShownTextMost - 4, 'z') + "...' is not a line of a recording"},
    };
    for (const Case& c : cases) {
        std::string why = Refusal(c.text);
        EXPECT_NE(why.find(c.refusal), std::string::npos) << c.text.substr(0, 200) << "\ngave: " << why;
        for (unsigned char ch : why) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << why;
        EXPECT_LT(why.size(), 400u);
    }
}

// A session that ends in the middle of writing a line still plays up to its last whole line.
TEST(Recording, ALastLineCutShortIsLeftOut) {
    Recording r = ReadRecording(kHead + "step 1 0.02\nat frame 1 hold W\nstep 2 0.0", "bug.rec");
    EXPECT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(Refusal(kHead + "step 1 0.02\nat frame 1 dum"), "");
}
