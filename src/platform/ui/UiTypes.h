// Registers the interface components with the registry, so scenes can use them by name.
#pragma once

namespace kokoro {
void RegisterUiTypes();
}
