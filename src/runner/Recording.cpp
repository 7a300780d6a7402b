// Reading recordings.
#include "runner/Recording.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/store/SettingsStore.h"

namespace kokoro {

namespace {
using Json = nlohmann::json;

// Cuts on runs of spaces and tabs, so no returned word is empty and a blank line gives no words.
// Quotes mean nothing here, unlike in a script's Words: text with spaces has to come %-escaped.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Plain digits, as the recorder writes every whole number: no sign, no hexadecimal.
bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    // At most 18 digits, so stoll cannot overflow: the largest value, 999999999999999999, fits a
    // long long. The length test has to stay ahead of the conversion.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(s);
    return out >= lo && out <= hi;
}

// The store line's JSON, with the shape the recorder gives it: one object of entries, each an
// object. A key written twice would silently keep one of its values, so it refuses the line.
class StoreReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // The true lets the parser throw on malformed text, which ReadStore catches. The base fills
    // `out` as it reads, so `out` must outlive the reader.
    explicit StoreReader(Json& out) : Base(out, true) {}
    bool start_object(std::size_t n) {
        // The outer object is level one and an entry is level two. For {"A":{"type":{}}} two sets
        // are already open when the third brace comes, so it is refused.
        if (keys_.size() >= 2) throw std::runtime_error("the store nests deeper than its entries");
        keys_.emplace_back();
        return Base::start_object(n);
    }
    bool end_object() {
        // Closing an entry drops its keys, so the next entry may use "type" and "value" again.
        keys_.pop_back();
        return Base::end_object();
    }
    // Not a Json::exception, so ReadStore's catch lets it through with its own wording. The same
    // holds for the refusals in start_object and key.
    bool start_array(std::size_t) { throw std::runtime_error("the store holds no lists"); }
    bool key(std::string& k) {
        if (!keys_.back().insert(k).second) throw std::runtime_error("the store gives '" + ShownText(k) + "' twice");
        return Base::key(k);
    }

private:
    // One set of keys for each object still open, the innermost last.
    std::vector<std::set<std::string>> keys_;
};

// Parses first, then checks the shape of each entry. Its errors carry no file or line;
// ReadRecording adds them. The entries come out in the order of their keys, as the JSON object
// keeps them, not in the order of the line.
std::vector<Recording::Stored> ReadStore(const std::string& text) {
    Json j;
    StoreReader reader(j);
    try {
        Json::sax_parse(text, &reader);
    } catch (const Json::exception&) {
        throw std::runtime_error("the store line is not JSON");
    }
    // A bare value such as 5 is valid JSON and gets past the parser, so the outermost shape is
    // checked here.
    if (!j.is_object()) throw std::runtime_error("the store line is not a JSON object");
    std::vector<Recording::Stored> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& e = it.value();
        auto bad = [&] {
            return std::runtime_error("the store's entry '" + ShownText(key) + "' is not one the game writes");
        };
        // Exactly two members, both names present, leaves no room for a third. The contains tests
        // must come before e["type"], because indexing a const object needs a key that exists.
        if (!e.is_object() || e.size() != 2 || !e.contains("type") || !e.contains("value") || !e["type"].is_string())
            throw bad();
        const std::string type = e["type"];
        const Json& v = e["value"];
        // The declared type decides, not the look of the number: an "int" written 3.0 is refused,
        // while a "float" written 10 is taken. The range tests come before the conversions, which
        // would otherwise lose the value.
        if (type == "int" && v.is_number_integer() && v >= INT_MIN && v <= INT_MAX) out.push_back({key, v.get<int>()});
        else if (type == "float" && v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX)
            out.push_back({key, v.get<float>()});
        else if (type == "string" && v.is_string()) out.push_back({key, v.get<std::string>()});
        else throw bad();
    }
    return out;
}

// The commands of a script that a recording never holds: they act on the game, not as input.
bool RecordedInput(const ScriptAction& a) {
    // Holding and releasing a key are input; a press is a script's shorthand. Any action type not
    // named here is refused, so a new kind of input has to be added to this list.
    if (auto* k = std::get_if<KeyCommand>(&a)) return k->kind != KeyCommand::Kind::Press;
    return std::holds_alternative<InputCommand>(a) || std::holds_alternative<PointerCommand>(a) ||
           std::holds_alternative<TypeCommand>(a) || std::holds_alternative<ScreenCommand>(a) ||
           std::holds_alternative<FocusCommand>(a);
}
}  // namespace

// Walks the text once, line by line: the version line, then the header, then steps and input. The
// first bad line throws, so a caller never gets a half-read recording.
Recording ReadRecording(const std::string& input, const std::string& file) {
    Recording r;
    std::string_view text = input;
    // A recording that went through a Windows editor is the same recording.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A file cut in the middle of a line (a crash) is read up to its last whole line.
    if (!text.empty() && text.back() != '\n') {
        // Text with no line end at all becomes empty and fails below for want of a version line.
        // After this cut every line ends in '\n', which is why the loop uses the result of find
        // unchecked.
        size_t last = text.rfind('\n');
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    int lineNo = 0;
    bool sawVersion = false;
    std::set<std::string> header;
    long long lastFrame = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string_view raw = text.substr(at, end - at);
        // Moved on before any `continue`, as is the line count, so skipped lines can't stall the
        // loop and still count in error messages.
        at = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(ShownText(file) + ":" + std::to_string(lineNo) + ": " + what);
        };
        // The recorder's own comment at the top; blank lines mean nothing.
        if (raw.empty() || raw[0] == '#') continue;
        auto w = Split(raw);
        if (w.empty()) continue;
        const std::string& verb = w[0];
        long long n = 0;
        // The first line that is neither blank nor a comment must be the version. It is compared
        // as text, so '01' is refused too.
        if (!sawVersion) {
            if (verb != "recording") fail("not a recording (it starts '" + ShownText(raw) + "', not 'recording 1')");
            if (w.size() != 2 || w[1] != "1")
                fail("not a recording this game can play (version '" + ShownText(w.size() > 1 ? w[1] : "") + "')");
            sawVersion = true;
            continue;
        }
        const bool isHeader = verb == "recording" || verb == "seed" || verb == "scene" || verb == "screen" ||
                              verb == "store" || verb == "log" || verb == "notice";
        if (isHeader) {
            // Once a step is read the header is closed. Input for frame 1 does not close it; only
            // a step does.
            if (!r.steps.empty()) fail("'" + verb + "' belongs to the header, before the first step");
            // Log and notice lines may repeat, so they must not reach the insert. The version line
            // was never put in the set, so a second one passes here and is refused just below.
            if (verb != "log" && verb != "notice" && !header.insert(verb).second) fail("'" + verb + "' is given twice");
        }
        if (verb == "recording") {
            fail("'recording' is given twice");
        } else if (verb == "seed") {
            if (w.size() != 2 || !Whole(w[1], 0, 1LL << 62, n)) fail("usage: seed N");
            r.seed = (unsigned long long)n;
        } else if (verb == "scene") {
            if (w.size() != 2) fail("usage: scene NAME|FILE.json");
            // The name is one %-escaped word, so a path with spaces still counts as two words. A
            // lone '%' unescapes to nothing and is refused after this.
            r.scene = UnescapeWord(w[1]);
            if (r.scene.empty()) fail("usage: scene NAME|FILE.json");
        } else if (verb == "screen") {
            long long wd = 0, ht = 0, nw = 0, nh = 0;
            // The word count is tested first, since the rest index up to w[7]. In 'screen 640 360
            // window keep native 1280 720' the first pair is the screen's size and the last pair
            // the native one.
            if (w.size() != 8 || !Whole(w[1], 1, 16384, wd) || !Whole(w[2], 1, 16384, ht) ||
                (w[3] != "full" && w[3] != "window") || (w[4] != "keep" && w[4] != "free") || w[5] != "native" ||
                !Whole(w[6], 1, 16384, nw) || !Whole(w[7], 1, 16384, nh))
                fail("usage: screen W H full|window keep|free native W H");
            r.width = int(wd);
            r.height = int(ht);
            r.fullscreen = w[3] == "full";
            r.keep = w[4] == "keep";
            r.nativeWidth = int(nw);
            r.nativeHeight = int(nh);
        } else if (verb == "store") {
            // Taken from the raw line, not from the words, because the JSON may hold spaces that
            // Split would lose. Only blanks can precede the verb, so the first "store" found is
            // the verb itself.
            std::string_view json = raw.substr(raw.find("store") + 5);
            try {
                r.store = ReadStore(std::string(json));
            } catch (const std::runtime_error& e) {
                // Puts the file and line in front of ReadStore's reason.
                fail(e.what());
            }
        } else if (verb == "log") {
            using K = Recording::Said::Kind;
            if (w.size() != 3 || (w[1] != "game" && w[1] != "warn" && w[1] != "error"))
                fail("usage: log game|warn|error TEXT");
            r.startup.push_back({w[1] == "game" ? K::Game : w[1] == "warn" ? K::Warn : K::Error, UnescapeWord(w[2])});
        } else if (verb == "notice") {
            if (w.size() != 2) fail("usage: notice TEXT");
            r.startup.push_back({Recording::Said::Kind::Notice, UnescapeWord(w[1])});
        } else if (verb == "step") {
            if (w.size() != 3 || !Whole(w[1], 1, kScriptMostFrame, n)) fail("usage: step FRAME SECONDS");
            // Steps are numbered from 1 without a gap: after three steps only 'step 4' is taken.
            // So the time step of frame n is steps[n - 1].
            if (n != (long long)r.steps.size() + 1)
                fail("step " + ShownText(w[1]) + " after step " + std::to_string(r.steps.size()));
            // Any step the clock gave (a session suspended for an hour too): the engine clamps it.
            double dt = 0;
            // DecimalNumber would refuse hexadecimal as well; asking first gives the clearer
            // reason.
            if (LooksHex(w[2])) fail("'" + ShownText(w[2]) + "' is hexadecimal; write numbers in decimal");
            if (!DecimalNumber(w[2], dt) || dt < 0) fail("'" + ShownText(w[2]) + "' is not a time step");
            r.steps.push_back(dt);
        } else if (verb == "at") {
            if (w.size() < 4 || w[1] != "frame") fail("a recording's input waits for its frame: 'at frame N INPUT'");
            const long long steps = (long long)r.steps.size();
            if (!Whole(w[2], 0, kScriptMostFrame, n)) fail("bad frame number '" + ShownText(w[2]) + "'");
            // Input comes while a frame runs: it acts at that frame's start or the next's.
            if (n < lastFrame)
                fail("input at frame " + std::to_string(n) + " after input at frame " + std::to_string(lastFrame));
            // After step 5 only frames 5 and 6 are taken. Before any step the lower bound is
            // raised to 1, so only frame 1 is, and frame 0 is refused here although it reads as a
            // number.
            if (n < std::max(1LL, steps) || n > steps + 1)
                fail("input at frame " + std::to_string(n) + " after step " + std::to_string(steps) +
                     " (input acts at its step's frame or the next)");
            ScriptCommand c;
            c.line = lineNo;
            c.byFrame = true;
            c.frame = int(n);
            // Asked before the action is parsed, so a script's command gets this reason even when
            // its arguments are wrong too.
            static const std::set<std::string> kScriptOnly = {"press", "joystick", "warp", "face", "click",
                                                              "set",   "call",     "dump", "ads"};
            if (kScriptOnly.count(w[3]))
                fail("'" + w[3] + "' is a script's command; a recording holds only the player's input");
            c.action = ParseAction({w.begin() + 3, w.end()}, file, lineNo);
            // The second guard goes by the parsed type, and also catches a command that the list
            // of names above doesn't have.
            if (!RecordedInput(c.action))
                fail("'" + ShownText(w[3]) + "' is a script's command; a recording holds only the player's input");
            // The recorder writes a field's path as it writes text, so a name with a space still reads.
            if (auto* t = std::get_if<TypeCommand>(&c.action)) t->widget = UnescapeWord(t->widget);
            lastFrame = n;
            r.commands.push_back(std::move(c));
        } else {
            fail("'" + ShownText(verb) + "' is not a line of a recording");
        }
    }
    // An empty file, or one with only comments, ends up here. The scene is the one other line that
    // must be given; the rest fall back on the defaults in Recording.
    if (!sawVersion) throw std::runtime_error(ShownText(file) + ": not a recording (no 'recording 1' line)");
    if (r.scene.empty()) throw std::runtime_error(ShownText(file) + ": the recording names no scene");
    return r;
}

// Picks the setter by the type each value was stored with. It writes only the recording's own keys
// and clears nothing first.
void ApplyRecordedStore(const Recording& r) {
    for (const auto& e : r.store) {
        if (auto* i = std::get_if<int>(&e.value)) SettingsStore::SetInt(e.key, *i);
        else if (auto* f = std::get_if<float>(&e.value)) SettingsStore::SetFloat(e.key, *f);
        else SettingsStore::SetString(e.key, std::get<std::string>(e.value));
    }
    // The session's first start is the replay's: its house card waits as the session's did.
    SettingsStore::Instance().SetFirstRun(r.store.empty());
}

void ApplyRecordedStartup(const Recording& r) {
    // What this run met on its own way in (its own folder, its own store) is not the session's.
    Log::ClearGameLines();
    // Both clears must come before the loop, or they would wipe the lines it puts back.
    Notice::Clear();
    using K = Recording::Said::Kind;
    for (const auto& s : r.startup) {
        switch (s.kind) {
            case K::Game: Log::Game(s.text); break;
            case K::Warn: Log::Warn(s.text); break;
            case K::Error: Log::Error(s.text); break;
            case K::Notice: Notice::Show(s.text); break;  // which logs it, where the session's log had it
        }
    }
}

}  // namespace kokoro
