// The name over the student the player faces.
#include "game/students/StudentNameLabel.h"

#include "game/students/StudentChat.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace kokoro {

// Finds the player by tag once, then asks FacedObject each LateUpdate what she faces. The label is
// hidden when that is nothing or lacks the "Studant" tag; otherwise it takes the display name and
// moves to height above the student's position.
void StudentNameLabel::Start() { _player = scene().FindWithTag("Player"); }

void StudentNameLabel::LateUpdate() {
    Ref<PromptLabel> label = GetComponent<PromptLabel>();
    GameObject* s = FacedObject(*_player);
    bool shown = s && s->CompareTag("Studant");
    label->enabled = shown;
    if (!shown) return;
    label->text = StudentDisplayName(*s);
    transform().SetPosition(s->transform().position() + Vector3{0, height, 0});
}

void StudentNameLabel::Describe(Schema<StudentNameLabel>& s) {
    s.Field("height", &StudentNameLabel::height).Field("_player", &StudentNameLabel::_player);
}

}  // namespace kokoro
