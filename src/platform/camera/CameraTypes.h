// Registers the camera rig with the registry, so scenes can use it by name.
#pragma once

namespace kokoro {
void RegisterCameraTypes();
}
