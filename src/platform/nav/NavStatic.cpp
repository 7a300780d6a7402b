// The navigation marker: making one sets up the scene's navigation, so the mesh is there
// when the scene wakes.
#include "platform/nav/NavStatic.h"

#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {

void NavStatic::OnAttached() { scene().GetSystem<NavWorld>(); }

void NavStatic::Describe(Schema<NavStatic>& s) { s.Field("walkable", &NavStatic::walkable); }

}  // namespace kokoro
