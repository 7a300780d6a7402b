// Writing a headless run's script: one command at a game time or at a frame.
#pragma once

#include <cstdio>
#include <string>

namespace kokoro::test {

// "at 1.25 COMMAND", the time to a hundredth of a second.
inline std::string At(double t, const std::string& command) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "at %.2f ", t);
    return buf + command + "\n";
}

// "at frame N COMMAND".
inline std::string AtFrame(int frame, const std::string& command) {
    return "at frame " + std::to_string(frame) + " " + command + "\n";
}

}  // namespace kokoro::test
