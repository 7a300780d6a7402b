// The window as the player left it: a stored place off every screen opens centred on the first
// display, and the place and mode are written back at exit.
#include <gtest/gtest.h>

#include "platform/render/VirtualDisplay.h"
#include "support/Runner.h"

using namespace kokoro::test;

TEST(Window, AStoredPlaceOffEveryScreenOpensCentredAndIsRememberedAtExit) {
    VirtualDisplay display;  // a 1280x720 screen
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = TempDir();
    WriteText(dir + "/settings.json",
              R"({"keys": {"Window": {"type": "string", "value": "5000 5000 400 300 window"}}})");
    RunResult r = RunGame({"--scene", "Sample", "--frames", "5", "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto store = ReadJson(dir + "/settings.json");
    EXPECT_EQ(store["keys"]["Window"]["value"], "440 210 400 300 window");

    // A place it cannot read is told and the game opens full screen.
    WriteText(dir + "/settings.json", R"({"keys": {"Window": {"type": "string", "value": "left"}}})");
    r = RunGame({"--scene", "Sample", "--frames", "5", "--data-dir", dir, "--verbose"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("window: the stored place 'left' is not understood"), std::string::npos) << r.err;
    std::string kept = ReadJson(dir + "/settings.json")["keys"]["Window"]["value"];
    EXPECT_NE(kept.find(" full"), std::string::npos) << kept;
}
