// The camera rig, by the name scene files use.
#include "platform/camera/CameraTypes.h"

#include "platform/camera/FreeLookCamera.h"

namespace kokoro {
void RegisterCameraTypes() { Registry::Instance().Register<FreeLookCamera>("FreeLookCamera"); }
}  // namespace kokoro
