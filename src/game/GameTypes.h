// Registers every component of the game with the scene registry.
#pragma once

namespace kokoro {
void RegisterGameTypes();
}
