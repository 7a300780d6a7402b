// The animation layer's entries in the component registry.
#include "platform/anim/AnimTypes.h"

#include "platform/anim/AnimClip.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/data/Registry.h"

namespace kokoro {

void RegisterAnimTypes() {
    RegisterAnimAssets();
    Registry& r = Registry::Instance();
    r.Register<Animator>("Animator");
    r.Register<Animation>("Animation");
    r.Register<HumanoidRig>("HumanoidRig");
}

}  // namespace kokoro
