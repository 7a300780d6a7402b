// The program's one sound backend, chosen by main.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace kokoro {

namespace {
// Owns the one backend in a function-local static shared by Open, Close and Backend. Open drops
// the old backend before making another, and both it and Backend fall back to the silent one.
std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}
}  // namespace

bool Audio::Open(Kind kind) {
    Current().reset();
    if (kind == Kind::Mixer) {
        Current() = MakeMixer();
        if (Current()) return true;
    }
    Current() = MakeSilent();
    return kind == Kind::Silent;
}

void Audio::Close() { Current().reset(); }

AudioBackend& Audio::Backend() {
    if (!Current()) Current() = MakeSilent();
    return *Current();
}

}  // namespace kokoro
