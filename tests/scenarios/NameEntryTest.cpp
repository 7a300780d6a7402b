// The name typed in the main menu of a real window (under Xvfb, typed with xdotool as a
// keyboard would) keeps every character: an emoji, a CJK name and combining marks are stored as
// typed and greet her again at the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/render/VirtualDisplay.h"
#include "scenarios/Dump.h"
#include "support/Runner.h"

extern char** environ;

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Runs a tool to its end; its output, or nothing when it failed.
std::string Tool(const std::vector<std::string>& args) {
    std::string out = TempDir() + "/tool.txt";
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return "";
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadText(out) : "";
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(NameEntry, AnEmojiNameTypedInTheMenuIsStoredAsTypedAndGreetsHerAfterARestart) {
    if (system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing (tools/setup installs it)";
    VirtualDisplay display;  // a 1280x720 screen
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    struct Case {
        const char* what;
        std::string typed;
    } cases[] = {
        {"an emoji among letters", "Sa\xF0\x9F\x8C\xB8ra"},
        {"a CJK name with a character past 16 bits", "\xE6\xA1\x9C\xF0\xA0\x80\x8B"},
        {"combining marks", "Ame\xCC\x81lie"},
    };
    // The name panel's field and Enter button on a 1280x720 screen, from a headless run of the
    // same opening (a dump's rects are in pixels from the bottom left).
    struct Point {
        std::string x, y;
    };
    json laid = RunScenario("MainMenu", "at 0 ads fail load\nat 0.3 click Canvas/Menu/Name\n", 80);
    ASSERT_EQ(laid["screen"]["height"], 720);
    auto centre = [&](const std::string& path) {
        const json& rt = Comp(laid, path, "RectTransform");
        float x = (rt["screenMin"][0].get<float>() + rt["screenMax"][0].get<float>()) / 2;
        float y = 720 - (rt["screenMin"][1].get<float>() + rt["screenMax"][1].get<float>()) / 2;
        return Point{std::to_string(int(x)), std::to_string(int(y))};
    };
    const Point field = centre("Canvas/NamePanel/Input"), enter = centre("Canvas/NamePanel/Enter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/data");
        // The menu's name panel is opened by the script; the advert stays away so nothing covers it.
        // A dump just after it opens tells the test when the panel is up, however slowly the
        // frames come on a busy machine.
        WriteText(dir + "/open.txt",
                  "at 0 ads fail load\nat 0.3 click Canvas/Menu/Name\nat 0.6 dump " + dir + "/opened.json\n");
        RunningGame game({"--windowed", "1280x720", "--scene", "MainMenu", "--screenshot", dir + "/shot.png", "--frames",
                          "100000", "--script", dir + "/open.txt", "--data-dir", dir + "/data"});
        ASSERT_TRUE(game.started());
        std::string window;
        for (int i = 0; i < 200 && window.empty(); ++i) {
            Sleep(100);
            window = Tool({"xdotool", "search", "--name", "^Kokoro$"});
        }
        ASSERT_FALSE(window.empty()) << "the game's window never showed: " << game.err();
        window = window.substr(0, window.find('\n'));
        for (int i = 0; i < 600 && !std::filesystem::exists(dir + "/opened.json"); ++i) Sleep(100);
        ASSERT_TRUE(std::filesystem::exists(dir + "/opened.json")) << "the name panel never opened: " << game.err();
        Sleep(300);
        // Into the field, type, then Enter: where the panel lays them out on this screen. Each press
        // is held a moment, as a hand holds it, so that a slow frame still sees it go down.
        auto press = [&](const Point& at) {
            Tool({"xdotool", "mousemove", "--window", window, at.x, at.y});
            Tool({"xdotool", "mousedown", "1"});
            Sleep(250);
            Tool({"xdotool", "mouseup", "1"});
            Sleep(250);
        };
        Tool({"xdotool", "windowfocus", "--sync", window});
        press(field);
        // A letter the keyboard map lacks is typed through a key xdotool maps for it a moment and
        // maps back: the pause between letters outlasts a slow frame, so the game reads each one
        // while its key still means it.
        Tool({"xdotool", "type", "--delay", "400", c.typed});
        Sleep(400);
        press(enter);
        // Saved a moment after the change: wait for it rather than guess how long a moment is.
        for (int i = 0; i < 150; ++i) {
            std::string text = ReadText(dir + "/data/settings.json");
            if (text.find("\"Name\"") != std::string::npos && text.find(c.typed) != std::string::npos) break;
            Sleep(100);
        }
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(20), 0) << game.err();

        json stored = ReadJson(dir + "/data/settings.json");
        EXPECT_EQ(stored["keys"]["Name"]["value"], c.typed);
        json next = RunScenario("MainMenu", "", 5, {"--data-dir", dir + "/data"});
        EXPECT_EQ(next["statics"]["Name"]["_PlayerName"], c.typed);
        EXPECT_EQ(Comp(next, "Canvas/Menu/Greeting", "Text")["text"], "Hi " + c.typed + "!");
    }
}

}  // namespace
