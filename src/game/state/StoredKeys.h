// The fifteen keys the game keeps in the settings store, declared with their types (and the
// volumes with their range) so that a value of another kind in the file counts as absent and its
// reader stores the default again.
#pragma once

namespace kokoro {
void DeclareStoredKeys();
}
