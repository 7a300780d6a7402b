// Registers the animation layer's component types: Animator, Animation, HumanoidRig.
#pragma once

namespace kokoro {
void RegisterAnimTypes();
}  // namespace kokoro
