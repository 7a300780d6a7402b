// The application layer's component, by the name scene files use.
#include "platform/app/AppTypes.h"

#include "platform/app/PlatformOnly.h"

namespace kokoro {

void RegisterAppTypes() { Registry::Instance().Register<PlatformOnly>("PlatformOnly"); }

}  // namespace kokoro
