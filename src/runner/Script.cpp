// Reading and playing headless scripts.
#include "runner/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/ui/UiScript.h"

namespace kokoro {

namespace {
// Checks a headless script as text, then plays it frame by frame as an input source. ParseScript
// throws on the first line it cannot accept and keeps the arguments as text, which Run converts
// when it acts. Poll is the entry for each frame: it lets go of the keys pressed last time, works
// out the number and time of the coming frame, and passes each due command to Run once. A command
// that finds no object, component or operation goes to Fail, which keeps the first message while
// play goes on.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == 0 && std::isfinite(out);
}

// A quote mark switches blank-splitting off or on and is itself dropped, so "Name Field" in quotes
// is one word. Empty words are not pushed, so a pair of quotes with nothing inside yields no word,
// and later reads of a word's first character always find one.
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

// The order decides the type: "3" is taken whole by strtol and becomes an int, "3.0" stops it at
// the point and becomes a float, and what is neither stays text.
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
}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& file) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut comes before the words are split, so a # inside quotes starts a comment too.
        size_t hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        auto w = Words(line);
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
            // The floor test refuses a fraction such as 1.5. The verb then sits at index 3,
            // against 2 in the timed form.
            if (w.size() < 4 || !Number(w[2], num) || num < 0 || num != std::floor(num)) fail("bad frame number");
            c.byFrame = true;
            c.frame = int(num);
            i = 3;
        } else {
            if (!Number(w[1], num) || num < 0) fail("bad time '" + w[1] + "'");
            c.time = num;
            i = 2;
        }
        c.verb = w[i];
        c.args.assign(w.begin() + long(i) + 1, w.end());
        const auto& a = c.args;
        auto need = [&](size_t lo, size_t hi, const char* form) {
            // Run indexes its arguments without counting them, so a new verb needs its count
            // checked here.
            if (a.size() < lo || a.size() > hi) fail(std::string("usage: ") + form);
        };
        auto number = [&](size_t k) {
            double d;
            if (!Number(a[k], d)) fail("'" + a[k] + "' is not a number");
        };
        if (c.verb == "hold" || c.verb == "release" || c.verb == "press") {
            need(1, 1, "hold|release|press KEY");
            if (KeyFromName(a[0]) == KeyCode::None) fail("unknown key '" + a[0] + "'");
        } else if (c.verb == "joystick") {
            need(2, 2, "joystick H V");
            number(0);
            number(1);
        } else if (c.verb == "warp") {
            need(2, 5, "warp OBJECT @TARGET [DX DY DZ] | warp OBJECT X Y Z");
            // The range of 2 to 5 above is loose, as it covers both forms. The @ decides which
            // counts really hold: 2 or 5 with a target, 4 with plain coordinates.
            if (a[1][0] == '@') {
                if (a.size() != 2 && a.size() != 5) fail("usage: warp OBJECT @TARGET [DX DY DZ]");
                for (size_t k = 2; k < a.size(); ++k) number(k);
            } else {
                if (a.size() != 4) fail("usage: warp OBJECT X Y Z");
                for (size_t k = 1; k < 4; ++k) number(k);
            }
        } else if (c.verb == "face") {
            need(2, 2, "face OBJECT @TARGET");
            if (a[1][0] != '@') fail("face takes a target '@Path'");
        } else if (c.verb == "click") {
            need(1, 1, "click PATH");
        } else if (c.verb == "set") {
            need(2, 2, "set PATH VALUE");
        } else if (c.verb == "call") {
            need(2, 3, "call @PATH:TYPE OPERATION [ARG]");
            if (a[0][0] != '@' || a[0].find(':') == std::string::npos) fail("call takes '@Path:Type'");
        } else if (c.verb == "dump") {
            need(1, 1, "dump FILE");
        } else {
            fail("unknown command '" + c.verb + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, double dt)
    : commands_(std::move(commands)), file_(std::move(file)), dt_(dt) {}

void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    if (error_.empty()) error_ = file_ + ":" + std::to_string(c.line) + ": " + what;
}

void ScriptPlayer::Poll() {
    // Keys from the last Poll's press commands go up before new commands act, so a hold of the
    // same key in this frame still ends with the key down.
    for (KeyCode k : releaseNext_) Input::SetKey(k, false);
    releaseNext_.clear();
    // The frame about to run: its number and the game time it will reach.
    const int frame = Time::frameCount() + 1;
    // Predicts the clock after the coming step, counting at most a third of a second. At 1.49 with
    // a step of 1/60 and scale 1 it gives about 1.507, so a command at 1.5 is due. At time scale 0
    // the clock stands still and later timed commands wait, while frame commands go on.
    const double time = Time::timePrecise() + std::min(dt_, 1.0 / 3.0) * Time::timeScale();
    // Every due command acts, in the order of the file.
    for (size_t i = 0; i < commands_.size(); ++i) {
        ScriptCommand& c = commands_[i];
        // The whole list is scanned on each Poll because times in the file need not rise; a late
        // command does not hold up those below it.
        if (c.line < 0) continue;  // done
        // The small allowance catches a time that summed steps leave a hair under its mark. Using
        // >= lets a command whose frame has already passed still act.
        bool due = c.byFrame ? frame >= c.frame : time >= c.time - 1e-9;
        if (!due) continue;
        Run(c);
        // Line numbers start at 1, so a negative one can mark a finished command. This must follow
        // Run, because Fail prints the line number.
        c.line = -c.line;
    }
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    Scene* scene = Engine::Instance().activeScene();
    const auto& a = c.args;
    // Records the failure itself, so callers just return on null. A missing scene is reported the
    // same way, with an empty scene name.
    auto find = [&](std::string path) -> GameObject* {
        if (!path.empty() && path[0] == '@') path = path.substr(1);
        GameObject* go = scene ? scene->Find(path) : nullptr;
        if (!go) Fail(c, "no object '" + path + "' in scene '" + (scene ? scene->name() : "") + "'");
        return go;
    };
    if (c.verb == "hold") {
        Input::SetKey(KeyFromName(a[0]), true);
    } else if (c.verb == "release") {
        Input::SetKey(KeyFromName(a[0]), false);
    } else if (c.verb == "press") {
        Input::SetKey(KeyFromName(a[0]), true);
        releaseNext_.push_back(KeyFromName(a[0]));
    } else if (c.verb == "joystick") {
        Joystick::Set(std::strtof(a[0].c_str(), nullptr), std::strtof(a[1].c_str(), nullptr));
    } else if (c.verb == "warp") {
        GameObject* go = find(a[0]);
        if (!go) return;
        Vector3 p;
        if (a[1][0] == '@') {
            GameObject* target = find(a[1]);
            if (!target) return;
            p = target->transform().position();
            if (a.size() == 5)
                p += Vector3{std::strtof(a[2].c_str(), nullptr), std::strtof(a[3].c_str(), nullptr),
                             std::strtof(a[4].c_str(), nullptr)};
        } else {
            p = {std::strtof(a[1].c_str(), nullptr), std::strtof(a[2].c_str(), nullptr),
                 std::strtof(a[3].c_str(), nullptr)};
        }
        // Character controllers and agents read their place from the transform, so they follow.
        go->transform().SetPosition(p);
    } else if (c.verb == "face") {
        GameObject* go = find(a[0]);
        GameObject* target = find(a[1]);
        if (!go || !target) return;
        Vector3 d = target->transform().position() - go->transform().position();
        // The turn is measured from +z towards +x: a target straight along +x gives 90 degrees.
        // Height is ignored, and pitch and roll are set to zero. When both stand at nearly the
        // same spot there is no direction, so the rotation is left alone.
        if (d.x * d.x + d.z * d.z > 1e-12f) go->transform().SetEulerAngles({0, std::atan2(d.x, d.z) * kRad2Deg, 0});
    } else if (c.verb == "click" || c.verb == "set") {
        GameObject* go = find(a[0]);
        if (!go) return;
        std::string err;
        bool ok = c.verb == "click" ? ui::ScriptClick(*go, err) : ui::ScriptSet(*go, a[1], err);
        if (!ok) Fail(c, err);
    } else if (c.verb == "call") {
        std::string ref = a[0].substr(1);
        // Splits at the last colon, so the object's path may hold colons itself.
        size_t colon = ref.rfind(':');
        GameObject* go = find(ref.substr(0, colon));
        if (!go) return;
        std::string type = ref.substr(colon + 1);
        Component* comp = codec::FindComponentByTypeName(*go, type);
        if (!comp) return Fail(c, "'" + ref.substr(0, colon) + "' has no " + type);
        const OpInfo* op = Registry::Instance().Find(type)->FindOp(a[1]);
        if (!op) return Fail(c, type + " has no operation '" + a[1] + "'");
        // A third word means an argument was given, which must agree with the operation's arity:
        // an argument for an operation of arity 0 is refused, and so is its absence for arity 1.
        if ((a.size() == 3) != (op->arity == 1))
            return Fail(c, type + "." + a[1] + " takes " + std::to_string(op->arity) + " argument(s)");
        try {
            op->invoke(*comp, a.size() == 3 ? ParseArg(a[2]) : Arg{});
        } catch (const MissingReference&) {
            // Just this exception becomes a script error; others pass out through Poll.
            Fail(c, type + "." + a[1] + " met a missing reference");
        }
    } else if (c.verb == "dump") {
        if (onDump) onDump(a[0]);
    }
}

}  // namespace kokoro
