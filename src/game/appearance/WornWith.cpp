// Outfit pieces on other bones.
#include "game/appearance/WornWith.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace kokoro {

// Copies the outfit's active state to the mesh renderers under this object, inactive children
// included; the object itself stays active, so this check keeps running.
void WornWith::LateUpdate() {
    bool worn = _outfit->activeInHierarchy();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->enabled = worn;
}

void WornWith::Describe(Schema<WornWith>& s) { s.Field("_outfit", &WornWith::_outfit); }

}  // namespace kokoro
