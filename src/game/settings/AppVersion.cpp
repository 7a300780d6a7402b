// The version label.
#include "game/settings/AppVersion.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Writes the application's version into a text label once, at start, and does not refresh it
// afterwards.
void AppVersion::Start() { _text->text = Application::version(); }

void AppVersion::Describe(Schema<AppVersion>& s) { s.Field("_text", &AppVersion::_text); }

}  // namespace kokoro
