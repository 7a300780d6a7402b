// The headless runner's script: one command a line, each acting at the start of the first frame
// that reaches its time ("at 1.5 ...", game seconds) or its frame ("at frame 90 ...").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace kokoro {

struct ScriptCommand {
    int line = 0;
    bool byFrame = false;
    double time = 0;
    int frame = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Parses a script; throws std::runtime_error with "FILE:LINE: what" on the first bad line.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file);

// Plays a script as an input source: keys, the joystick, moves, clicks, calls and dumps.
class ScriptPlayer : public InputSource {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, double dt);
    void Poll() override;
    // The first command that could not act ("FILE:LINE: what"), empty while all is well.
    const std::string& error() const { return error_; }
    // Called for "dump FILE".
    std::function<void(const std::string&)> onDump;

private:
    void Run(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& what);

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::string file_;
    double dt_;
    std::vector<KeyCode> releaseNext_;
    std::string error_;
};

}  // namespace kokoro
