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
// A fresh temporary folder for one test's files; removed at exit of the test program.
std::string TempDir();
nlohmann::json ReadJson(const std::string& path);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Runs a headless scenario: a scene, a script (text), a number of frames; returns the dump.
nlohmann::json RunScenario(const std::string& scene, const std::string& script, int frames,
                           const std::vector<std::string>& extra = {});

}  // namespace kokoro::test
