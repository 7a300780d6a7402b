// Hiding objects that belong to the other kind of device.
#include "platform/app/PlatformOnly.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"

namespace kokoro {

void PlatformOnly::Awake() {
    bool kept = Application::isMobilePlatform() ? phone : desktop;
    if (Application::isBrowser() && !browser) kept = false;
    if (!kept) gameObject().SetActive(false);
}

}  // namespace kokoro
