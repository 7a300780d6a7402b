// A crash leaves a report: on a fatal signal or an uncaught exception the game writes
// crash-<seconds since 1970>.txt in the data folder (the reason, the version, the scene, the
// stack, the last lines of the log) and the next start tells the player where it is, once.
#pragma once

#include <string>
#include <string_view>

namespace kokoro {

class CrashReport {
public:
    // Installs the handlers; reports go to `dataDir`. Everything the handler needs is prepared
    // here, so that the handler itself only calls what a signal handler may.
    static void Install(const std::string& dataDir, std::string_view version);
    // The scene the report names (the engine sets it on every load).
    static void SetScene(std::string_view name);
    // The report the last run left and nobody has been told of yet ("" if none); asking
    // forgets it, so each report is told once.
    static std::string TakeUntold(const std::string& dataDir);
    // Crashes on purpose, for tests: "segv", "abort", "fpe", "bus", "ill" or "throw".
    [[noreturn]] static void CrashNow(const std::string& how);
};

}  // namespace kokoro
