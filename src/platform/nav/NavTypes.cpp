// The navigation layer's entries in the component registry.
#include "platform/nav/NavTypes.h"

#include "platform/data/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavStatic.h"

namespace kokoro {

void RegisterNavTypes() {
    Registry::Instance().Register<NavMeshAgent>("NavMeshAgent");
    Registry::Instance().Register<NavStatic>("NavStatic");
}

}  // namespace kokoro
