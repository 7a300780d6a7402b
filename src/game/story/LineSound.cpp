// The dialogue's note.
#include "game/story/LineSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void LineSound::Start() { shown_ = _text->text; }

void LineSound::LateUpdate() {
    const std::string& line = _text->text;
    if (line == shown_) return;
    shown_ = line;
    // A line cleared away is not a line said.
    if (!line.empty()) Ref<AudioSource>(GetComponent<AudioSource>())->Play();
}

void LineSound::Describe(Schema<LineSound>& s) { s.Field("_text", &LineSound::_text); }

}  // namespace kokoro
