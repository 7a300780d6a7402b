// The registration of every layer's component types, shared by the game, its tests and benchmarks.
#include "runner/Types.h"

#include "game/GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/app/AppTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/sense/SightSensor.h"
#include "platform/ui/UiTypes.h"
#include "sample/SampleComponents.h"

namespace kokoro {

void RegisterAllTypes() {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
    RegisterAppTypes();
    RegisterSenseTypes();
    RegisterGameTypes();
    sample::RegisterSampleTypes();
    // World prompts show only where the lens sees them: a ray against the solid world (walls,
    // floors, furniture; not people), stopping short of what the prompt stands on.
    RenderSystem::SetSightTest([](Vector3 eye, Vector3 point, float spare) {
        Vector3 to = point - eye;
        float d = to.magnitude();
        if (d <= spare) return true;
        return !Physics::Raycast(eye, to / d, d - spare, LayerMask::GetMask({"Default"}));
    });
}

}  // namespace kokoro
