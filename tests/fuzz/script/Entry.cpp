// Fuzzing the headless script reader: the input is a script. A refusal must name its line and
// keep its text short and printable; a command read must wait for a frame or a time a run can
// reach. Anything else is a finding.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "runner/ScriptCommand.h"

namespace {
void Require(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "script fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const kokoro::ScriptCommand& c : kokoro::ParseScript(text, "fuzz.txt")) {
            Require(c.line >= 1, "a command without a line");
            if (c.byFrame) Require(c.frame >= 0 && c.frame <= kokoro::kScriptMostFrame, "a frame out of range");
            else
                Require(std::isfinite(c.time) && c.time >= 0 && c.time <= kokoro::kScriptMostSeconds,
                        "a time out of range");
        }
    } catch (const std::runtime_error& e) {
        const std::string why = e.what();
        Require(why.rfind("fuzz.txt:", 0) == 0, "a refusal without its line:", why);
        for (unsigned char ch : why) Require(ch >= 0x20 && ch != 0x7f, "a refusal with a control character:", why);
        // A quoted word shows at most 120 characters, each escape at most 6 bytes.
        Require(why.size() < 1000, "a refusal that is not cut:", why.substr(0, 80));
    }
    return 0;
}
