// Reading headless scripts into typed commands.
#include "runner/ScriptCommand.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace kokoro {

namespace {
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == 0 && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

Arg ParseArg(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && *end == 0) return int(v);
    double d = 0;
    if (Number(s, d)) return float(d);
    return s;
}

std::string Path(const std::string& s) { return !s.empty() && s[0] == '@' ? s.substr(1) : s; }

// One line's words after its time, with the line's number for every refusal.
class LineReader {
public:
    LineReader(const std::string& file, int line, std::string verb, std::vector<std::string> args)
        : file_(file), line_(line), verb_(std::move(verb)), a_(std::move(args)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(file_ + ":" + std::to_string(line_) + ": " + what);
    }
    void Need(size_t lo, size_t hi, const char* form) const {
        if (a_.size() < lo || a_.size() > hi) Fail(std::string("usage: ") + form);
    }
    float Float(size_t k) const {
        double d;
        if (!Number(a_[k], d)) Fail("'" + a_[k] + "' is not a number");
        return std::strtof(a_[k].c_str(), nullptr);
    }

    ScriptAction Action() const {
        const auto& a = a_;
        if (verb_ == "hold" || verb_ == "release" || verb_ == "press") {
            Need(1, 1, "hold|release|press KEY");
            KeyCode key = KeyFromName(a[0]);
            if (key == KeyCode::None) Fail("unknown key '" + a[0] + "'");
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
        if (verb_ == "ads") {
            Need(2, 2, "ads fail|serve init|load|show|banner");
            AdRequest r;
            if (a[0] != "fail" && a[0] != "serve") Fail("ads takes 'fail' or 'serve'");
            if (!AdRequestFromName(a[1], r)) Fail("unknown ad request '" + a[1] + "'");
            return AdsCommand{r, a[0] == "fail"};
        }
        Fail("unknown command '" + verb_ + "'");
    }

private:
    const std::string& file_;
    int line_;
    std::string verb_;
    std::vector<std::string> a_;
};
}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        size_t hash = raw.find('#');
        auto w = Words(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": " + what);
        };
        ScriptCommand c;
        c.line = lineNo;
        if (w[0] != "at" || w.size() < 3) fail("expected 'at TIME COMMAND' or 'at frame N COMMAND'");
        size_t i = 1;
        double num = 0;
        if (w[1] == "frame") {
            if (w.size() < 4 || !Number(w[2], num) || num < 0 || num != std::floor(num)) fail("bad frame number");
            c.byFrame = true;
            c.frame = int(num);
            i = 3;
        } else {
            if (!Number(w[1], num) || num < 0) fail("bad time '" + w[1] + "'");
            c.time = num;
            i = 2;
        }
        LineReader reader(file, lineNo, w[i], {w.begin() + long(i) + 1, w.end()});
        c.action = reader.Action();
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace kokoro
