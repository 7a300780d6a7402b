// The headless dump: the frame, time, scene, every object with its components' fields, the
// game-wide statics, the settings store and the game's diagnostic lines, keys sorted.
#pragma once

#include <string>

namespace kokoro {

std::string BuildDump();
// Writes the dump; false with `error` set when the file cannot be written.
bool WriteDump(const std::string& path, std::string& error);

}  // namespace kokoro
