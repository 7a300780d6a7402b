// Reading recordings.
#include "runner/Recording.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"

namespace kokoro {

namespace {
// Turns a recording's text into the data a replay needs, and later puts its saved settings into
// the store. ReadRecording makes one pass over the lines: header and step lines fill the
// Recording, while the rest are gathered into a script text that ParseScript checks once the pass
// is over. Split and Whole serve that pass by cutting words and checking whole numbers.
// ApplyRecordedStore works from the finished Recording, so it must come after the read.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}
// A word such as "12x" stops strtoll at the x and fails the end test. A number too big for long
// long comes back clamped, and the range test refuses it because the callers' hi lies below that
// clamp.
bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return *end == 0 && out >= lo && out <= hi;
}
}  // namespace

Recording ReadRecording(const std::string& text, const std::string& file) {
    Recording r;
    // A file cut in the middle of a line (a crash) is read up to its last whole line.
    std::string whole = text;
    // With no newline at all the whole text goes, and the missing version line is what gets
    // reported.
    if (!whole.empty() && whole.back() != '\n')
        whole.erase(whole.rfind('\n') == std::string::npos ? 0 : whole.rfind('\n') + 1);
    std::istringstream in(whole);
    std::string raw, script;
    int lineNo = 0;
    bool sawVersion = false, sawScene = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": " + what);
        };
        auto w = Split(raw);
        const std::string verb = w.empty() ? "" : w[0];
        long long n = 0;
        // Header and step lines are the recording's own; every other line is the script's, kept
        // in place so that its errors name the right line.
        if (verb == "recording") {
            if (w.size() != 2 || w[1] != "1")
                fail("not a recording this game can play (version '" + (w.size() > 1 ? w[1] : "") + "')");
            sawVersion = true;
        } else if (verb == "seed") {
            if (w.size() != 2 || !Whole(w[1], 0, 1LL << 62, n)) fail("usage: seed N");
            r.seed = (unsigned long long)n;
        } else if (verb == "scene") {
            if (w.size() != 2) fail("usage: scene NAME");
            r.scene = w[1];
            sawScene = true;
        } else if (verb == "screen" && w.size() == 8) {
            // A screen line with another word count does not get here: it joins the script text,
            // where ParseScript refuses it for not starting with "at".
            long long wd, ht, nw, nh;
            if (!Whole(w[1], 1, 16384, wd) || !Whole(w[2], 1, 16384, ht) || (w[3] != "full" && w[3] != "window") ||
                (w[4] != "keep" && w[4] != "free") || w[5] != "native" || !Whole(w[6], 1, 16384, nw) ||
                !Whole(w[7], 1, 16384, nh))
                fail("usage: screen W H full|window keep|free native W H");
            r.width = int(wd);
            r.height = int(ht);
            r.fullscreen = w[3] == "full";
            r.keep = w[4] == "keep";
            r.nativeWidth = int(nw);
            r.nativeHeight = int(nh);
        } else if (verb == "store") {
            // Taken from the raw line, since Split would lose the spacing inside JSON strings.
            r.store = raw.substr(raw.find("store") + 5);
            if (!nlohmann::json::accept(r.store)) fail("the store line is not JSON");
        } else if (verb == "step") {
            char* end = nullptr;
            if (w.size() != 3 || !Whole(w[1], 1, 100000000, n)) fail("usage: step FRAME SECONDS");
            double dt = std::strtod(w[2].c_str(), &end);
            if (*end || !std::isfinite(dt) || dt < 0 || dt > 10) fail("'" + w[2] + "' is not a time step");
            // Steps must count 1, 2, 3 without gaps: with two stored, only "step 3" is accepted.
            if (n != (long long)r.steps.size() + 1)
                fail("step " + w[1] + " after step " + std::to_string(r.steps.size()));
            r.steps.push_back(dt);
        } else {
            script += raw;
        }
        script += '\n';
    }
    if (!sawVersion) throw std::runtime_error(file + ": not a recording (no 'recording 1' line)");
    if (!sawScene) throw std::runtime_error(file + ": the recording names no scene");
    r.commands = ParseScript(script, file);
    return r;
}

void ApplyRecordedStore(const Recording& r) {
    if (r.store.empty()) return;
    // With exceptions off, bad JSON gives a discarded value, which the object test below turns
    // away.
    auto j = nlohmann::json::parse(r.store, nullptr, false);
    if (!j.is_object()) return;
    for (auto& [key, e] : j.items()) {
        if (!e.is_object() || !e.contains("type") || !e.contains("value")) continue;
        const auto& v = e["value"];
        std::string type = e["type"].is_string() ? e["type"].get<std::string>() : "";
        // An entry whose value does not match its type is skipped: "int" with 10.5 sets nothing,
        // while "float" accepts a plain 3.
        if (type == "int" && v.is_number_integer()) SettingsStore::SetInt(key, v.get<int>());
        else if (type == "float" && v.is_number()) SettingsStore::SetFloat(key, v.get<float>());
        else if (type == "string" && v.is_string()) SettingsStore::SetString(key, v.get<std::string>());
    }
}

}  // namespace kokoro
