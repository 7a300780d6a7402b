// A key menu's fields.
#include "platform/ui/KeyMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

void KeyMenu::Describe(Schema<KeyMenu>& s) { s.Field("onBack", &KeyMenu::onBack).Field("include", &KeyMenu::include); }

}  // namespace kokoro
