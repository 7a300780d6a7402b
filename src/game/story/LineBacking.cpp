// The dialogue box of a cutscene.
#include "game/story/LineBacking.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void LineBacking::LateUpdate() { _panel->enabled = !_text->text.empty(); }

void LineBacking::Describe(Schema<LineBacking>& s) {
    s.Field("_text", &LineBacking::_text).Field("_panel", &LineBacking::_panel);
}

}  // namespace kokoro
