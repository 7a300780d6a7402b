// Hiding objects that belong to the other kind of device.
#include "platform/app/PlatformOnly.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"

namespace kokoro {

void PlatformOnly::Awake() {
    if (!(Application::isMobilePlatform() ? phone : desktop)) gameObject().SetActive(false);
}

}  // namespace kokoro
