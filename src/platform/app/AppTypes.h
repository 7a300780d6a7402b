// The application layer has no components: its services are Application's static functions.
// RegisterAppTypes exists so that main registers every layer the same way.
#pragma once

namespace kokoro {
inline void RegisterAppTypes() {}
}  // namespace kokoro
