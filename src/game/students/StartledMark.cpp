// The startled witness's mark.
#include "game/students/StartledMark.h"

#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "game/violence/KillNpc.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace kokoro {

bool StartledMark::Startled() const {
    Ref<NPC> npc = GetComponent<NPC>();
    Ref<KillNpc> kill = GetComponent<KillNpc>();
    return npc->isReact && !kill->isDead;
}

Vector3 StartledMark::MarkPoint() const {
    Ref<PromptLabel> label = _mark->GetComponent<PromptLabel>();
    return _mark->transform().position() + label->offset;
}

void StartledMark::LateUpdate() {
    bool shown = Startled();
    if (shown != isShown || Ref<Renderer>(_mark->GetComponent<Renderer>())->enabled != shown)
        SetMarkerShown(*_mark, shown);
    isShown = shown;
}

void StartledMark::Describe(Schema<StartledMark>& s) {
    s.Field("_mark", &StartledMark::_mark).Field("isShown", &StartledMark::isShown);
}

}  // namespace kokoro
