// Registers the application layer's one component; its services are Application's static
// functions.
#pragma once

namespace kokoro {
void RegisterAppTypes();
}  // namespace kokoro
