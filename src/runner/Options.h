// The command line.
#pragma once

#include <optional>
#include <string>

namespace kokoro {

struct Options {
    std::string scene = "MainMenu";
    int width = 0, height = 0;  // --windowed WxH; 0 = full screen
    bool mobile = false;
    bool dev = false;
    unsigned long long seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    bool verbose = false;
    bool help = false;
    bool version = false;  // --version: the game's version on stdout, nothing else
    bool settingsTable = false;  // --settings-table: the settings table on stdout, nothing else
    bool schema = false;  // --schema: write the component types and settings as JSON, run nothing
    bool headless = false;
    std::string script;
    int frames = -1;  // -1: until quit (windowed) / 600 headless
    std::string dump;
    double dt = 1.0 / 60;
    std::string screenshot;
    std::string crashForTest;        // --crash-for-test HOW: crash at start, for the crash report's tests
    bool fullDiskForTest = false;    // --full-disk-for-test: every file write fails as on a full disk
    bool soundForTest = false;       // --sound-for-test: a screenshot run plays its sound, in real time
    std::string record;              // --record FILE: a windowed session written as it is played
    std::string replay;              // --replay FILE: a recording played back headless
    unsigned long long runSeed = 0;  // the seed the run's random numbers started from (main sets it)
};

// Parses the arguments; on a bad one returns nothing and sets `error` to one line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace kokoro
