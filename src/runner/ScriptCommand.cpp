// Reading headless scripts into typed commands.
#include "runner/ScriptCommand.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace kokoro {

// A plain decimal (-1, 0.5, .5, 2e3): no hexadecimal, "inf" or "nan", which strtod would take.
bool DecimalNumber(const std::string& s, double& out) {
    // The form is checked by hand first, and strtod runs only on text that passed.
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // Counts digits on both sides of the point together, so '5.' and '.5' pass while '.' and '-'
    // don't.
    size_t digits = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t exp = 0;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++exp;
        // An exponent needs a digit of its own: '2e' and '2e+' are refused.
        if (exp == 0) return false;
    }
    // Anything left over, as in '1.5s', refuses the whole word.
    if (i != s.size()) return false;
    out = std::strtod(s.c_str(), nullptr);
    // '1e999' has a good form but overflows to infinity, so it is refused here. `out` has been
    // written by then, so callers must go by the result.
    return std::isfinite(out);
}

// Looks only at the start, after an optional sign: '-0x1F' and even '0xyz' count, while '0'
// doesn't. Callers ask it before DecimalNumber to give a better reason.
bool LooksHex(const std::string& s) {
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return s.size() > i + 1 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X');
}

namespace {

// The words of a line; a quoted word may hold spaces. Empty `why` when the line is well formed.
std::vector<std::string> Words(const std::string& line, std::string& why) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') {
            // A quote only switches the mode and is dropped, so it may open inside a word: ab"c
            // d"e reads as the one word 'abc de'.
            quoted = !quoted;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            // Empty words are never kept, not even for "". LineReader relies on that when it looks
            // at an argument's first character.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (quoted) why = "a quote is opened and never closed";
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Drops one leading '@', so '@A/B' and 'A/B' name the same path.
std::string Path(const std::string& s) { return !s.empty() && s[0] == '@' ? s.substr(1) : s; }

// One line's words after its time, with the line's number for every refusal.
class LineReader {
public:
    LineReader(const std::string& file, int line, std::string verb, std::vector<std::string> args)
        : file_(file), line_(line), verb_(std::move(verb)), a_(std::move(args)) {}

    // Never returns, which is what lets Action end on a call to it without a return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(ShownText(file_) + ":" + std::to_string(line_) + ": " + what);
    }
    // Counts the arguments without the verb. It has to run before any a_[k] is read, since neither
    // Float nor Action checks an index.
    void Need(size_t lo, size_t hi, const char* form) const {
        if (a_.size() < lo || a_.size() > hi) Fail(std::string("usage: ") + form);
    }
    float Float(size_t k) const {
        double d;
        if (LooksHex(a_[k])) Fail("'" + ShownText(a_[k]) + "' is hexadecimal; write numbers in decimal");
        // The limit lies just under the largest float, so the conversion below stays in range.
        if (!DecimalNumber(a_[k], d) || std::fabs(d) > 3.4e38) Fail("'" + ShownText(a_[k]) + "' is not a number");
        return float(d);
    }
    // An operation's argument: true or false, a whole number, a number, or else text.
    Arg ParseArg(const std::string& s) const {
        // Tried from the narrowest reading to the widest. Hexadecimal is refused, not passed on as
        // text, so '0x10' can't reach an operation as a string by mistake.
        if (s == "true") return true;
        if (s == "false") return false;
        if (LooksHex(s)) Fail("'" + ShownText(s) + "' is hexadecimal; write numbers in decimal");
        double d = 0;
        if (!DecimalNumber(s, d)) return s;
        // The spelling decides the type: '5' is an int, while '5.0' and '5e0' are floats.
        if (s.find_first_of(".eE") == std::string::npos) {
            // A double holds every int exactly, so the comparison is exact: 2147483647 passes and
            // 2147483648 is refused.
            if (d < double(INT_MIN) || d > double(INT_MAX)) Fail("'" + ShownText(s) + "' is too large a whole number");
            return int(d);
        }
        if (std::fabs(d) > 3.4e38) Fail("'" + ShownText(s) + "' is too large a number");
        return float(d);
    }

    ScriptAction Action() const {
        // Each verb's branch checks its count of arguments, then their values, and returns its own
        // command type. A verb that matches none falls through to the refusal at the end.
        const auto& a = a_;
        if (verb_ == "hold" || verb_ == "release" || verb_ == "press") {
            Need(1, 1, "hold|release|press KEY");
            KeyCode key = KeyFromName(a[0]);
            if (key == KeyCode::None) Fail("unknown key '" + ShownText(a[0]) + "'");
            auto kind = verb_ == "hold"      ? KeyCommand::Kind::Hold
                        : verb_ == "release" ? KeyCommand::Kind::Release
                                             : KeyCommand::Kind::Press;
            return KeyCommand{kind, key};
        }
        if (verb_ == "joystick") {
            Need(2, 2, "joystick H V");
            return JoystickCommand{Float(0), Float(1)};
        }
        if (verb_ == "warp") {
            // Only the outer bounds. The branches narrow them: two or five arguments with a
            // target, exactly four with plain coordinates, where `offset` holds the position
            // itself and `target` stays empty.
            Need(2, 5, "warp OBJECT @TARGET [DX DY DZ] | warp OBJECT X Y Z");
            WarpCommand w{Path(a[0]), std::nullopt, {}};
            if (a[1][0] == '@') {
                if (a.size() != 2 && a.size() != 5) Fail("usage: warp OBJECT @TARGET [DX DY DZ]");
                w.target = Path(a[1]);
                if (a.size() == 5) w.offset = {Float(2), Float(3), Float(4)};
            } else {
                if (a.size() != 4) Fail("usage: warp OBJECT X Y Z");
                w.offset = {Float(1), Float(2), Float(3)};
            }
            return w;
        }
        if (verb_ == "face") {
            Need(2, 2, "face OBJECT @TARGET");
            if (a[1][0] != '@') Fail("face takes a target '@Path'");
            return FaceCommand{Path(a[0]), Path(a[1])};
        }
        if (verb_ == "click") {
            Need(1, 1, "click PATH");
            return ClickCommand{Path(a[0])};
        }
        if (verb_ == "set") {
            Need(2, 2, "set PATH VALUE");
            return SetCommand{Path(a[0]), a[1]};
        }
        if (verb_ == "call") {
            Need(2, 3, "call @PATH:TYPE OPERATION [ARG]");
            if (a[0][0] != '@' || a[0].find(':') == std::string::npos) Fail("call takes '@Path:Type'");
            std::string ref = a[0].substr(1);
            // Splits at the last colon, so the path may hold colons of its own: '@A:B:T' gives
            // path 'A:B' and type 'T'.
            size_t colon = ref.rfind(':');
            CallCommand c{Path(ref.substr(0, colon)), ref.substr(colon + 1), a[1], std::nullopt};
            if (a.size() == 3) c.arg = ParseArg(a[2]);
            return c;
        }
        if (verb_ == "dump") {
            Need(1, 1, "dump FILE");
            return DumpCommand{a[0]};
        }
        if (verb_ == "focus") {
            Need(1, 1, "focus in|out");
            if (a[0] != "in" && a[0] != "out") Fail("focus takes 'in' or 'out'");
            return FocusCommand{a[0] == "in"};
        }
        if (verb_ == "pad") {
            Need(2, 2, "pad BUTTON down|up");
            PadButton b = Bindings::PadFromName(a[0]);
            if (b == PadButton::None) Fail("unknown gamepad button '" + ShownText(a[0]) + "'");
            if (a[1] != "down" && a[1] != "up") Fail("pad takes 'down' or 'up'");
            return InputCommand{{InputEvent::Pad, KeyCode::None, b, a[1] == "down", {}}};
        }
        if (verb_ == "stick") {
            Need(3, 3, "stick move|look X Y");
            if (a[0] != "move" && a[0] != "look") Fail("stick takes 'move' or 'look'");
            auto kind = a[0] == "move" ? InputEvent::MoveStick : InputEvent::LookStick;
            return InputCommand{{kind, KeyCode::None, PadButton::None, false, {Float(1), Float(2)}}};
        }
        if (verb_ == "mouse" || verb_ == "mousemove") {
            Need(2, 2, verb_ == "mouse" ? "mouse X Y" : "mousemove DX DY");
            auto kind = verb_ == "mouse" ? InputEvent::MousePosition : InputEvent::MouseDelta;
            return InputCommand{{kind, KeyCode::None, PadButton::None, false, {Float(0), Float(1)}}};
        }
        if (verb_ == "scroll") {
            Need(1, 1, "scroll S");
            return InputCommand{{InputEvent::Scroll, KeyCode::None, PadButton::None, false, {Float(0), 0}}};
        }
        if (verb_ == "pointer") {
            Need(4, 4, "pointer down|move|up|cancel ID X Y");
            // The place in this list is the number stored in the command: down 0, move 1, up 2,
            // cancel 3. Changing the order changes what each word means to whoever plays it.
            static const char* kinds[] = {"down", "move", "up", "cancel"};
            int kind = 0;
            while (kind < 4 && a[0] != kinds[kind]) ++kind;
            if (kind == 4) Fail("pointer takes 'down', 'move', 'up' or 'cancel'");
            // The window numbers each new touch one more than the last, for as long as it runs.
            const std::string& id = a[1];
            // Ten digits at most keep stoll from overflowing, and the range test after it keeps
            // the cast to int exact.
            if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(id) > INT_MAX)
                Fail("'" + ShownText(id) + "' is not a pointer number");
            return PointerCommand{kind, int(std::stoll(id)), {Float(2), Float(3)}};
        }
        if (verb_ == "type") {
            Need(2, 2, "type PATH TEXT");
            // Only the text is unescaped here. A script's path is taken as written; ReadRecording
            // unescapes the path of a recording itself.
            return TypeCommand{Path(a[0]), UnescapeWord(a[1])};
        }
        if (verb_ == "screen") {
            Need(3, 3, "screen W H full|window");
            float w = Float(0), h = Float(1);
            // Float lets fractions through, so whole sizes are checked here: '640.5' is refused,
            // while '6.4e2' passes as 640.
            if (w < 1 || h < 1 || w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h))
                Fail("'" + ShownText(a[0] + "x" + a[1]) + "' is not a screen size");
            if (a[2] != "full" && a[2] != "window") Fail("screen takes 'full' or 'window'");
            return ScreenCommand{int(w), int(h), a[2] == "full"};
        }
        if (verb_ == "ads") {
            Need(2, 2, "ads fail|serve init|load|show|banner");
            AdRequest r;
            if (a[0] != "fail" && a[0] != "serve") Fail("ads takes 'fail' or 'serve'");
            if (!AdRequestFromName(a[1], r)) Fail("unknown ad request '" + ShownText(a[1]) + "'");
            return AdsCommand{r, a[0] == "fail"};
        }
        Fail("unknown command '" + ShownText(verb_) + "'");
    }

private:
    // A reference, so the reader must not outlive the caller's string. ParseAction uses it within
    // a single expression.
    const std::string& file_;
    int line_;
    std::string verb_;
    std::vector<std::string> a_;
};
}  // namespace

// Works byte by byte, so a UTF-8 letter becomes several escapes. 'a b' gives 'a%20b', and a '%'
// gives '%25', which keeps the lone '%' free to stand for the empty text.
std::string EscapeWord(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-' || ch == '/') {
            out += char(ch);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, gives '2' and then '0'. The unsigned
            // char keeps bytes above 127 from becoming negative indexes.
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out.empty() ? "%" : out;  // a lone % is the empty text
}

std::string UnescapeWord(const std::string& word) {
    if (word == "%") return "";
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        // A '%' without two hex digits after it is kept as it is, so '50%' reads as '50%'.
        if (word[i] == '%' && i + 2 < word.size() && std::isxdigit((unsigned char)word[i + 1]) &&
            std::isxdigit((unsigned char)word[i + 2])) {
            out += char(std::stoi(word.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits, so decoded text is not decoded again: '%2520' gives '%20', not
            // a space.
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

// Shared by scripts and recordings. The first word is the verb and the rest its arguments; the
// empty check guards the step past the first word.
ScriptAction ParseAction(const std::vector<std::string>& words, const std::string& file, int line) {
    if (words.empty()) throw std::runtime_error(ShownText(file) + ":" + std::to_string(line) + ": no command");
    return LineReader(file, line, words[0], {words.begin() + 1, words.end()}).Action();
}

std::vector<ScriptCommand> ParseScript(const std::string& input, const std::string& file) {
    // A script saved by a Windows editor is the same script: its byte-order mark and carriage
    // returns are not part of any command.
    std::string_view text = input;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<ScriptCommand> out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(ShownText(file) + ":" + std::to_string(lineNo) + ": " + what);
        };
        // Cuts at the first '#' even inside quotes, which then leaves the quote open and refuses
        // the line. Text for 'type' can write it as %23.
        size_t hash = raw.find('#');
        std::string why;
        auto w = Words(hash == std::string::npos ? raw : raw.substr(0, hash), why);
        if (!why.empty()) fail(why);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        if (w[0] != "at" || w.size() < 3) fail("expected 'at TIME COMMAND' or 'at frame N COMMAND'");
        size_t i = 1;
        double num = 0;
        if (w[1] == "frame") {
            if (w.size() < 4) fail("expected 'at frame N COMMAND'");
            const std::string& n = w[2];
            // The length is tested before stoll, so a long run of digits is refused here and can't
            // overflow the conversion.
            if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 10 ||
                std::stoll(n) > kScriptMostFrame)
                fail("bad frame number '" + ShownText(n) + "' (a whole number from 0 to " +
                     std::to_string(kScriptMostFrame) + ")");
            c.byFrame = true;
            c.frame = int(std::stoll(n));
            i = 3;
        } else {
            if (LooksHex(w[1])) fail("bad time '" + ShownText(w[1]) + "': hexadecimal; write seconds in decimal");
            if (!DecimalNumber(w[1], num) || num < 0 || num > kScriptMostSeconds)
                fail("bad time '" + ShownText(w[1]) + "' (seconds from 0 to " +
                     std::to_string(int(kScriptMostSeconds)) + ")");
            c.time = num;
            i = 2;
        }
        // The action starts after the time: at word 3 for 'at frame 90 hold W', at word 2 for 'at
        // 1.5 hold W'. Commands keep the file's order; nothing here sorts them by time.
        c.action = ParseAction({w.begin() + long(i), w.end()}, file, lineNo);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace kokoro
