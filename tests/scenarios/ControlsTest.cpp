// The player's controls in the school: a key bound on the Controls page takes the knife and the
// old key no longer does; a key another action had is swapped and the page says so; Escape
// cancels without closing the pause; a bad stored binding falls back to the default.
#include <gtest/gtest.h>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Ends in a slash so that a button's name can be appended directly; the result serves both as a
// click target in a script and as an object path in a dump.
const std::string kCard = "Canvas/Controls/Panel/Card/";

// Ends the line itself, so commands can be joined with + into one script.
std::string At(int frame, const std::string& command) {
    return "at frame " + std::to_string(frame) + " " + command + "\n";
}

// Pause, open the settings, then the Controls page, as the player does it. Game time crawls
// while paused, so the page is worked frame by frame.
std::string OpenControls() {
    // The last click falls on frame 24, so a caller's own commands have to come after it; both
    // callers begin at 36.
    return At(12, "press Escape") + At(18, "click Canvas/Pause/Panel/Card/Settings") +
           At(24, "click Canvas/Settings/Panel/Card/Controls");
}

// Both keys are tried on the same spot by the knife: E at frame 100, a dump at 115, then G at 125.
// The dump between them lets each key be judged alone; the final dump by itself could not tell
// which press took the knife.
TEST(Controls, AReboundInteractKeyTakesTheKnifeAndTheOldKeyDoesNot) {
    std::string dir = TempDir();
    auto end = RunScenario("School",
                           OpenControls() + At(36, "click " + kCard + "InteractKey") + At(48, "press G") +
                               At(54, "dump " + dir + "/chosen.json") + At(60, "click " + kCard + "Back") +
                               At(66, "click Canvas/Settings/Panel/Card/Back") + At(72, "press Escape") +
                               At(90, "warp Player @Spots/Knife 0 0 -0.6") + At(100, "press E") +
                               At(115, "dump " + dir + "/e.json") + At(125, "press G"),
                           160);
    json chosen = ReadJson(dir + "/chosen.json"), e = ReadJson(dir + "/e.json");
    EXPECT_EQ(Comp(chosen, kCard + "InteractKey", "Button")["label"], "G");
    EXPECT_EQ(Comp(chosen, "Canvas/Controls", "ControlsMenu")["status"], "Interact: G");
    // No action is waiting for a key once G has been accepted.
    EXPECT_EQ(Comp(chosen, "Canvas/Controls", "ControlsMenu")["waiting"], -1);
    EXPECT_TRUE(Comp(chosen, "Canvas/Pause", "PauseMenu")["isPaused"]) << "the key chosen does not resume";

    // The game must be running again by this dump, or the unarmed check below would pass merely
    // because a paused game ignored E.
    EXPECT_FALSE(Comp(e, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_FALSE(Comp(e, "Player", "WeaponManager")["isArmed"]) << "E no longer interacts";
    EXPECT_TRUE(Comp(end, "Player", "WeaponManager")["isArmed"]) << "G takes the knife";
    EXPECT_FALSE(Active(end, "Weapons/Knife"));

    // Stored as the game's own entry, and named by the HUD's hint.
    std::string stored = end["store"]["Controls"]["value"];
    // Only the half before the slash changes: the default entry is Interact=E/A, and its A
    // survives the rebinding.
    EXPECT_NE(stored.find("Interact=G/A"), std::string::npos) << stored;
    std::string hint = Comp(end, "Canvas/HUD/Hint", "Text")["text"];
    EXPECT_NE(hint.find("G take / carry / dig"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("E take"), std::string::npos) << hint;
}

// Q is Drop's default key, so giving it to Interact forces a swap: Interact goes from E to Q and
// Drop from Q to E. The click on KillKey then waits for a key, which Escape at frame 72 ends, and
// Defaults at 84 undoes the swap.
TEST(Controls, ATakenKeyIsSwappedEscapeCancelsAndDefaultsPutsAllBack) {
    std::string dir = TempDir();
    auto end = RunScenario("School",
                           OpenControls() + At(36, "click " + kCard + "InteractKey") + At(48, "press Q") +
                               At(54, "dump " + dir + "/swapped.json") + At(60, "click " + kCard + "KillKey") +
                               At(72, "press Escape") + At(78, "dump " + dir + "/cancelled.json") +
                               At(84, "click " + kCard + "Defaults"),
                           100);
    json swapped = ReadJson(dir + "/swapped.json"), cancelled = ReadJson(dir + "/cancelled.json");
    EXPECT_EQ(Comp(swapped, kCard + "InteractKey", "Button")["label"], "Q");
    EXPECT_EQ(Comp(swapped, kCard + "DropKey", "Button")["label"], "E");
    std::string said = Comp(swapped, "Canvas/Controls", "ControlsMenu")["status"];
    EXPECT_EQ(said, "Interact: Q. Q was Drop's: swapped, Drop now uses E");

    // The swap touched only Interact and Drop, so F here shows that Escape left Kill's key alone.
    EXPECT_EQ(Comp(cancelled, kCard + "KillKey", "Button")["label"], "F");
    EXPECT_EQ(Comp(cancelled, "Canvas/Controls", "ControlsMenu")["status"], "Nothing changed");
    EXPECT_TRUE(Comp(cancelled, "Canvas/Pause", "PauseMenu")["isPaused"]) << "Escape only cancelled";

    EXPECT_EQ(Comp(end, kCard + "InteractKey", "Button")["label"], "E");
    EXPECT_EQ(Comp(end, kCard + "DropKey", "Button")["label"], "Q");
    // Defaults are written out in full, not stored as an empty value.
    std::string stored = end["store"]["Controls"]["value"];
    EXPECT_NE(stored.find("Interact=E/A;Drop=Q/B"), std::string::npos) << stored;
}

TEST(Controls, ABadStoredBindingFallsBackToItsDefaultAndIsLogged) {
    std::string dir = TempDir();
    WriteText(dir + "/settings.json",
              R"({"keys": {"Controls": {"type": "string", "value": "Interact=Nope/A;Kill=G/X;Jump=J/A"}}})");
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.5 press E\n",
                           60, {"--data-dir", dir});
    EXPECT_TRUE(Comp(end, "Player", "WeaponManager")["isArmed"]) << "Interact kept E";
    EXPECT_EQ(Comp(end, kCard + "KillKey", "Button")["label"], "G");
    EXPECT_TRUE(Logged(end, "warn: controls: Interact: unknown key 'Nope', E kept; unknown action 'Jump'"));
}

// A stored entry of a hundred thousand broken bindings is one warning a start, not one each.
TEST(Controls, AHugeBrokenStoredBindingIsOneWarning) {
    std::string dir = TempDir();
    std::string value;
    for (int i = 0; i < 100000; ++i) value += "x;";
    WriteText(dir + "/settings.json", R"({"keys": {"Controls": {"type": "string", "value": ")" + value + "\"}}}");
    auto end = RunScenario("Sample", "", 5, {"--data-dir", dir});
    int warnings = 0;
    for (const auto& l : end["log"]) warnings += l.get<std::string>().rfind("warn: controls:", 0) == 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged(end, "warn: controls: 'x' is not ACTION=KEY/BUTTON; 'x' is not ACTION=KEY/BUTTON; 'x' is not "
                            "ACTION=KEY/BUTTON; 'x' is not ACTION=KEY/BUTTON; and 99996 more"));
}

}  // namespace
