// The kept-window note.
#include "game/settings/WindowNote.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace kokoro {

// Polls the window state every frame, so the note appears or goes as soon as the answer changes.
void WindowNote::Update() { _note->SetActive(Screen::keepsWindow()); }

void WindowNote::Describe(Schema<WindowNote>& s) { s.Field("_note", &WindowNote::_note); }

}  // namespace kokoro
