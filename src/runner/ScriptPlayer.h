// Plays a read script as an input source: keys, the joystick, moves, clicks, calls and dumps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "runner/ScriptCommand.h"

namespace kokoro {

class GameObject;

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
    GameObject* Find(const ScriptCommand& c, const std::string& path);

    std::vector<ScriptCommand> commands_;
    // The commands by frame and by time, each in the order they come due, and how far each has acted.
    std::vector<size_t> byFrame_, byTime_;
    size_t nextByFrame_ = 0, nextByTime_ = 0;
    std::vector<size_t> due_;
    std::string file_;
    double dt_;
    std::vector<KeyCode> releaseNext_;
    std::string error_;
};

}  // namespace kokoro
