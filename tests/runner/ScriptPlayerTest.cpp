// The script's player walks its commands with a cursor by frame and one by time: each command
// still acts at the first frame that reaches it, and those of one frame in the order of the file.
#include "runner/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace kokoro;

TEST(ScriptPlayer, EachCommandActsAtItsFrameAndOneFramesInTheOrderOfTheFile) {
    Engine::Instance().Reset();
    auto commands = ParseScript(
        "at 0.05 dump t05\n"
        "at frame 2 dump f2\n"
        "at frame 1 dump f1\n"
        "at 0 dump t0\n"
        "at frame 3 dump f3\n"
        "at 0.041 dump t041\n"
        "at frame 9 dump f9\n",
        "order.txt");
    ScriptPlayer player(std::move(commands), "order.txt", 0.02);
    std::vector<std::string> acted;
    player.onDump = [&](const std::string& name) {
        acted.push_back(std::to_string(Time::frameCount() + 1) + ":" + name);
    };
    for (int i = 0; i < 5; ++i) {
        player.Poll();
        Engine::Instance().Frame(0.02);
    }
    EXPECT_EQ(acted, (std::vector<std::string>{"1:f1", "1:t0", "2:f2", "3:t05", "3:f3", "3:t041"}));
    Engine::Instance().Reset();
}
