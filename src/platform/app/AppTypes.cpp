// The application layer's components, by the names scene files use.
#include "platform/app/AppTypes.h"

#include "platform/app/PlatformOnly.h"
#include "platform/app/SceneDoor.h"

namespace kokoro {

void RegisterAppTypes() {
    Registry::Instance().Register<PlatformOnly>("PlatformOnly");
    Registry::Instance().Register<SceneDoor>("SceneDoor");
}

}  // namespace kokoro
