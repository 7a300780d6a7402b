// Runs the game binary headless, as a player's machine would, and reads its dump.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kokoro::test {

struct RunResult {
    int exitCode = -1;
    std::string err;  // what the game wrote on stderr
};

// Runs `kokoro` (the build's binary) with the arguments, without a shell.
RunResult RunGame(const std::vector<std::string>& args);
// The game started and left running, for tests that stop it from outside; killed if it is
// still running when this goes.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& args);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    bool started() const { return pid_ > 0; }
    void Signal(int sig) const;
    // Waits up to `seconds` for the game to end: its exit code (128 + the signal that ended it),
    // or -1 if it is still running.
    int Wait(double seconds);
    std::string err() const;

private:
    int pid_ = -1;
    int exitCode_ = -1;
    std::string errFile_;
};
// A fresh temporary folder for one test's files; removed at exit of the test program.
std::string TempDir();
nlohmann::json ReadJson(const std::string& path);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// The options of a player who has played before: a data folder whose settings file a run has
// written (so not a first start), as --data-dir.
std::vector<std::string> ReturningPlayer();
// Runs a headless scenario: a scene, a script (text), a number of frames; returns the dump.
nlohmann::json RunScenario(const std::string& scene, const std::string& script, int frames,
                           const std::vector<std::string>& extra = {});

}  // namespace kokoro::test
