// The command line, checked whole before anything starts.
#include "runner/Options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/core/ShownText.h"

namespace kokoro {

// The scene and step defaults named here are copies of those in Options and have to be changed
// together with them. Listing an option here does not make it work: ParseOptions has its own chain
// of names.
const char* UsageText() {
    return "usage: kokoro [options]\n"
           "  --scene NAME|FILE.json   first scene (default MainMenu)\n"
           "  --windowed WxH           a window of that size instead of full screen\n"
           "  --mobile                 behave as on a phone (touch controls)\n"
           "  --dev                    an editor run\n"
           "  --seed N                 seed of the random numbers\n"
           "  --data-dir DIR           where the settings and the log live\n"
           "  --verbose                the diagnostic log also on stderr\n"
           "  --headless               no window: run a script and write a dump\n"
           "  --script FILE            the script of a headless run or a screenshot\n"
           "  --frames N               how many frames to run\n"
           "  --dump FILE              where a headless run writes its dump\n"
           "  --dt S                   the fixed step of a headless run (default 1/60)\n"
           "  --screenshot FILE.png    render --frames N frames and save the last\n"
           "  --record FILE            play, and write the session to FILE as it goes (with\n"
           "                           FILE.dump.json at the end), to replay it headless\n"
           "  --replay FILE            with --headless: play a recorded session back\n"
           "  --settings-table         write the game's settings (keys, types, defaults, ranges,\n"
           "                           choices) as JSON on stdout, for the scene tools\n"
           "  --schema                 write every component type (fields, operations) and the\n"
           "                           settings as JSON on stdout, for the scene tools\n"
           "  --version                the game's version\n"
           "  --help                   this text\n";
}

namespace {
// The first test refuses the empty string, for which both lengths would be 0 and so equal. For
// "12a" the digits span 2 of 3 characters, so it fails.
bool AllDigits(const char* s) { return *s && std::strspn(s, "0123456789") == std::strlen(s); }

// Only plain digits: no sign, no spaces, no hexadecimal, which strtoll would all let through.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
    // Eighteen digits stay below the long long limit of about 9.22e18, so the conversion cannot
    // overflow. Leading zeros count towards the eighteen.
    if (!AllDigits(s) || std::strlen(s) > 18) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // Both bounds are inclusive. `out` is written only on success, so a caller's value survives a
    // refusal.
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}
// A plain decimal like 0.02 or .5 or 1: no sign, spaces, exponent, hexadecimal or "inf".
bool ParseDecimal(const char* s, double& out) {
    // Counts the digits on each side of the point and requires that nothing follows. ".5" has 0
    // and 1 and passes, as does "1." with 1 and 0; "." has none and fails; "1e3" stops at the "e"
    // and fails.
    size_t digits = std::strspn(s, "0123456789");
    const char* rest = s + digits;
    size_t fraction = 0;
    if (*rest == '.') {
        fraction = std::strspn(rest + 1, "0123456789");
        rest += 1 + fraction;
    }
    // At least one digit is needed on either side, and at most nine before the point. The number
    // of decimals is not limited.
    if (*rest || digits + fraction == 0 || digits > 9) return false;
    out = std::strtod(s, nullptr);
    return std::isfinite(out);
}
}  // namespace

// Works in two passes: the loop reads the words one by one into `o`, then the checks below it
// judge the combination. Because those wait until every word is read, the order of options on the
// command line does not matter. Each failure sets `error` and returns nothing, and the first one
// found is the one reported.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The short form is rewritten before the duplicate test, so "-h --help" counts as the same
        // option given twice.
        if (a == "-h") a = "--help";
        // Two of one option would leave one of them silently ignored.
        if (a.rfind("--", 0) == 0 && !seen.insert(a).second) {
            error = ShownText(a) + " is given twice";
            return std::nullopt;
        }
        // Fetches the word after the current option, or sets `error` and returns null, on which
        // the caller must return at once. The next word is taken whatever it looks like: in
        // "--scene --dev" the scene is "--dev".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            if (!*argv[i + 1]) {
                error = a + " needs " + what + ", not an empty word";
                return nullptr;
            }
            // Moving `i` on makes the loop skip the value, so it is neither read as an option nor
            // counted in `seen`.
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--settings-table") {
            o.settingsTable = true;
        } else if (a == "--schema") {
            o.schema = true;
        } else if (a == "--scene") {
            const char* v = value("a scene name or file");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--windowed") {
            const char* v = value("a size WxH");
            if (!v) return std::nullopt;
            // Splits at the first "x": "1280x720" gives "1280" and "720". In "1280x720x2" the
            // second part is "720x2", which ParseInt refuses. The width must be 160 to 16384 and
            // the height 120 to 16384.
            const char* x = std::strchr(v, 'x');
            long long w = 0, h = 0;
            if (!x || !ParseInt(std::string(v, x).c_str(), 160, 16384, w) || !ParseInt(x + 1, 120, 16384, h)) {
                error = "--windowed: '" + ShownText(v) + "' is not a size like 1280x720";
                return std::nullopt;
            }
            // Set only once both halves are valid, since a size of 0 means full screen.
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--mobile") {
            o.mobile = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            // ParseInt's limit of eighteen digits is reached before this upper bound, so the
            // largest seed accepted is 999999999999999999.
            if (!ParseInt(v, 0, (1LL << 62), n)) {
                error = "--seed: '" + ShownText(v) + "' is not a whole number";
                return std::nullopt;
            }
            o.seed = (unsigned long long)n;
            // Needed because 0 is both a valid seed and the default: only this flag tells "--seed
            // 0" from no seed at all.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--frames") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            // The lower bound of 1 keeps -1 free to mean that no count was given, and the upper
            // bound fits the int it is stored in.
            if (!ParseInt(v, 1, 100000000, n)) {
                error = "--frames: '" + ShownText(v) + "' is not a positive whole number";
                return std::nullopt;
            }
            o.frames = int(n);
        } else if (a == "--dump") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            o.dump = v;
        } else if (a == "--dt") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            double d = 0;
            // "0" and "0.0" parse as decimals but are refused here, since a step must move time
            // forward; exactly 1 is allowed.
            if (!ParseDecimal(v, d) || d <= 0 || d > 1) {
                error = "--dt: '" + ShownText(v) + "' is not a step between 0 and 1 s";
                return std::nullopt;
            }
            o.dt = d;
        } else if (a == "--screenshot") {
            const char* v = value("a PNG file");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--crash-for-test") {  // not in --help: the crash and quit tests fail on purpose
            const char* v = value("segv, abort, fpe, bus, ill, throw or hang");
            if (!v) return std::nullopt;
            // Copied into a string so that the comparisons below look at the text and not at
            // pointers.
            std::string how = v;
            if (how != "segv" && how != "abort" && how != "fpe" && how != "bus" && how != "ill" && how != "throw" &&
                how != "hang") {
                error = "--crash-for-test: '" + ShownText(how) + "' is not segv, abort, fpe, bus, ill, throw or hang";
                return std::nullopt;
            }
            o.crashForTest = how;
        } else if (a == "--full-disk-for-test") {  // not in --help: the full-disk tests
            o.fullDiskForTest = true;
        } else if (a == "--sound-for-test") {  // not in --help: the tests that listen to the mixer's output
            o.soundForTest = true;
        } else if (a == "--record" || a == "--replay") {
            const char* v = value("a file");
            if (!v) return std::nullopt;
            if (!*v) {
                error = a + " needs a file";
                return std::nullopt;
            }
            (a == "--record" ? o.record : o.replay) = v;
        } else {
            // A word without dashes ends here too: nothing is accepted by position, only as the
            // value of an option before it.
            error = "unknown option '" + ShownText(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    // argc counts the program's name, so more than 2 means that anything at all stands beside this
    // option, even --verbose.
    if (o.settingsTable && argc > 2) {
        error = "--settings-table goes alone";
        return std::nullopt;
    }
    if (o.version && argc > 2) {
        error = "--version goes alone";
        return std::nullopt;
    }
    if (o.schema && argc > 2) {
        error = "--schema runs nothing: not with other options";
        return std::nullopt;
    }
    if (!o.script.empty()) {
        struct stat st {};
        // Only an existing folder is refused. A path that stat cannot read, such as a missing
        // file, passes this check and is left to whatever opens the script.
        if (::stat(o.script.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = "--script: '" + ShownText(o.script) + "' is a folder, not a script";
            return std::nullopt;
        }
    }
    if (!o.headless && !o.dump.empty()) {
        error = "--dump goes with --headless";
        return std::nullopt;
    }
    // From a command line with several conflicts only the earliest check speaks: --headless with
    // both --record and --screenshot is reported as a --record error.
    if (!o.record.empty() && (o.headless || !o.screenshot.empty())) {
        error = "--record plays in a window: not with --headless or --screenshot";
        return std::nullopt;
    }
    // This also keeps --record and --replay apart without a check of their own: --record refuses
    // --headless above, and --replay demands it here.
    if (!o.replay.empty() && !o.headless) {
        error = "--replay goes with --headless";
        return std::nullopt;
    }
    // A replay writes nothing but its --dump: its store is the session's, never to be saved over
    // a folder's own, so it keeps to a folder of its own that goes at the end.
    if (!o.replay.empty() && !o.dataDir.empty()) {
        error = "--replay keeps to a folder of its own: not with --data-dir";
        return std::nullopt;
    }
    if (!o.replay.empty() && !o.script.empty()) {
        error = "--replay plays a recording: not with --script";
        return std::nullopt;
    }
    // A script needs a run that reads it, either headless or for a screenshot; a plain windowed
    // run is refused.
    if (!o.headless && !o.script.empty() && o.screenshot.empty()) {
        error = "--script goes with --headless or --screenshot";
        return std::nullopt;
    }
    if (!o.crashForTest.empty() && !o.headless) {
        error = "--crash-for-test goes with --headless";
        return std::nullopt;
    }
    // Together with the last check this means a windowed run, since a screenshot is refused when
    // headless.
    if (o.soundForTest && o.screenshot.empty()) {
        error = "--sound-for-test goes with --screenshot";
        return std::nullopt;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window, not --headless";
        return std::nullopt;
    }
    // Values left out keep their defaults, so `frames` may still be -1 here and the caller has to
    // settle what that means for the kind of run.
    return o;
}

}  // namespace kokoro
