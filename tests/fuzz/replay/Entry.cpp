// Fuzzing the recording reader: the input is a recording, as a bug report could bring one. A
// refusal must name its line and keep its text short and printable; a recording read must hold
// only the player's input, in frame order, each at a frame its steps reach, and steps a clock
// could give. Anything else is a finding: a script's command read from a recording would let a
// file write or call what it likes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "runner/Recording.h"

namespace {
void Require(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "replay fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

bool PlayerInput(const kokoro::ScriptAction& a) {
    using namespace kokoro;
    if (auto* k = std::get_if<KeyCommand>(&a)) return k->kind != KeyCommand::Kind::Press;
    return std::holds_alternative<InputCommand>(a) || std::holds_alternative<PointerCommand>(a) ||
           std::holds_alternative<TypeCommand>(a) || std::holds_alternative<ScreenCommand>(a) ||
           std::holds_alternative<FocusCommand>(a);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        kokoro::Recording r = kokoro::ReadRecording(text, "fuzz.rec");
        Require(!r.scene.empty(), "a recording without a scene");
        for (double dt : r.steps) Require(std::isfinite(dt) && dt >= 0, "a step no clock gives");
        int last = 0;
        for (const kokoro::ScriptCommand& c : r.commands) {
            Require(c.line >= 1, "a command without a line");
            Require(c.byFrame, "input waiting for a time, not a frame");
            Require(c.frame >= last, "input out of frame order");
            Require(c.frame >= 1 && size_t(c.frame) <= r.steps.size() + 1, "input at a frame no step reaches");
            Require(PlayerInput(c.action), "a script's command read from a recording");
            last = c.frame;
        }
    } catch (const std::runtime_error& e) {
        const std::string why = e.what();
        Require(why.rfind("fuzz.rec", 0) == 0, "a refusal without its file:", why);
        for (unsigned char ch : why) Require(ch >= 0x20 && ch != 0x7f, "a refusal with a control character:", why);
        // A quoted word shows at most 120 characters, each escape at most 6 bytes.
        Require(why.size() < 1000, "a refusal that is not cut:", why.substr(0, 80));
    }
    return 0;
}
