// The fifteen keys the game keeps in the settings store, declared with their types (and the
// volumes, the field of view and the interface size with the range their controls offer) so
// that a value of another kind in the file counts as absent and its reader stores the default
// again.
#pragma once

namespace kokoro {
// The field of view's slider, in degrees: the stored "FOV" keeps within it.
constexpr float kFOVMin = 30, kFOVMax = 70;
void DeclareStoredKeys();
}
