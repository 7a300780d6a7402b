// Registers the navigation layer's component types ("NavMeshAgent", "NavStatic").
#pragma once

namespace kokoro {
void RegisterNavTypes();
}
