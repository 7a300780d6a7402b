// What `kokoro --schema` writes: every registered component type with its fields and operations,
// and the game's settings, so that the scene tools check what they write against the game.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace kokoro {
// {"components": {type: {"fields": ..., "ops": ...}}, "settings": {key: ...}}, once every type is
// registered (RegisterAllTypes).
nlohmann::json GameSchema();
// The settings part: every stored key the game declares, with its type and range.
nlohmann::json SettingsSchema();
}  // namespace kokoro
