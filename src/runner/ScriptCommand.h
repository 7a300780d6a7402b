// The headless runner's script, read once into typed commands: one command a line, each acting at
// the start of the first frame that reaches its time ("at 1.5 ...", game seconds) or its frame
// ("at frame 90 ...").
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Math.h"
#include "platform/core/ShownText.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"

namespace kokoro {

// Object paths are kept without their leading '@'.
struct KeyCommand {
    enum class Kind { Hold, Release, Press };
    Kind kind;
    KeyCode key;
};
struct JoystickCommand {
    float horizontal, vertical;
};
// To `target`'s position plus `offset`, or to `offset` itself when there is no target.
struct WarpCommand {
    std::string object;
    std::optional<std::string> target;
    Vector3 offset;
};
struct FaceCommand {
    std::string object, target;
};
struct ClickCommand {
    std::string widget;
};
struct SetCommand {
    std::string widget, value;  // the widget reads the value as its kind needs
};
struct CallCommand {
    std::string object, type, operation;
    std::optional<Arg> arg;
};
struct DumpCommand {
    std::string file;
};
// The window losing ("out") or getting back ("in") the player's attention.
struct FocusCommand {
    bool hasFocus;
};
// "ads fail KIND" makes every later request of a kind fail; "ads serve KIND" serves it again.
struct AdsCommand {
    AdRequest request;
    bool failing;
};

// What a recording holds besides keys: a gamepad button ("pad A down"), a stick ("stick move X Y"),
// the mouse ("mouse X Y", "mousemove DX DY", "scroll S"): all as the window fed them to Input.
struct InputCommand {
    InputEvent event;
};
// A pointer on the interface, as the window reported it: "pointer down|move|up|cancel ID X Y".
struct PointerCommand {
    int kind;  // PointerEvent::Kind
    int pointer;
    Vector2 position;
};
// Text typed into a field: "type PATH TEXT", the text %-escaped (in a recording, the path too).
struct TypeCommand {
    std::string widget, text;
};
// The screen's size and mode as the window has them now: "screen W H full|window".
struct ScreenCommand {
    int width, height;
    bool fullscreen;
};

using ScriptAction =
    std::variant<KeyCommand, JoystickCommand, WarpCommand, FaceCommand, ClickCommand, SetCommand, CallCommand,
                 DumpCommand, FocusCommand, AdsCommand, InputCommand, PointerCommand, TypeCommand, ScreenCommand>;

struct ScriptCommand {
    int line = 0;
    bool byFrame = false;
    double time = 0;
    int frame = 0;
    ScriptAction action;
};

// The latest frame and time a command may wait for: as far as a run can go (--frames).
inline constexpr long long kScriptMostFrame = 100000000;
inline constexpr double kScriptMostSeconds = 100000000;

// Text made safe for one word of a script line and back: every byte but letters, digits and
// "._-/" becomes %XX.
std::string EscapeWord(const std::string& text);
std::string UnescapeWord(const std::string& word);

// A plain decimal number (-1, 0.5, .5, 2e3), finite; hexadecimal, "inf" and "nan" are not.
bool DecimalNumber(const std::string& s, double& out);
// "0x10", "-0X1p3": what a reader refuses as hexadecimal, to say so.
bool LooksHex(const std::string& s);

// One command's action from its words, the verb first ("hold", "E"), as a script's line or a
// recording's holds it after its time; throws std::runtime_error "FILE:LINE: what".
ScriptAction ParseAction(const std::vector<std::string>& words, const std::string& file, int line);

// Reads a script; throws std::runtime_error with "FILE:LINE: what" on the first bad line. A
// byte-order mark and Windows line ends are read as if they were not there.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file);

}  // namespace kokoro
