// Clicking and setting widgets from a script; the UI layer does the work when it is built in.
#pragma once

#include <string>

#include "platform/core/GameObject.h"

namespace kokoro {

bool ScriptClickWidget(GameObject& widget, std::string& error);
bool ScriptSetWidget(GameObject& widget, const std::string& value, std::string& error);

}  // namespace kokoro
