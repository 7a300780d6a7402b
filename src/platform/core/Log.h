// The diagnostic log: the game's own lines ("End", "Kill", ...) and the engine's notes.
// Written to a file in the data folder, and to stderr with --verbose. Never shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kokoro {

class Log {
public:
    // A diagnostic line of the game itself; kept for the headless dump.
    static void Game(std::string_view line);
    static void Info(std::string_view line);
    static void Warn(std::string_view line);
    static void Error(std::string_view line);

    // Where the log goes: a file (truncated at open) and whether stderr gets a copy.
    static void Open(const std::string& path);
    static void SetVerbose(bool v);
    static void Close();
    // The game's own lines, in order.
    static const std::vector<std::string>& gameLines();
    // What the headless dump shows: the game's lines as they are, and among them, in order, the
    // warnings and errors met at play time, marked "warn: " and "error: " so they tell apart.
    static const std::vector<std::string>& dumpLines();
    static void ClearGameLines();
    // Writes the last lines logged (kept in a ring allocated once) to `fd` with nothing but
    // write(2): a crash report calls it from a signal handler.
    static void WriteRecent(int fd);
    static constexpr int kRecentLines = 64;
    static constexpr int kRecentLineBytes = 240;
};

}  // namespace kokoro
