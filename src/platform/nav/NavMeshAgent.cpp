// The agent component: its tuning and requests; NavWorld walks it.
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {

// Stores requests for the navigation and does no walking itself. SetDestination and Warp only
// write a target and raise a pending flag, which NavWorld, a friend of the class, can read;
// neither moves the object here. OnAttached registers the agent with its scene's NavWorld, and
// Describe ties the scene's field names to the members.
void NavMeshAgent::SetDestination(Vector3 target) {
    destination = target;
    lastSeenDestination_ = target;
    destinationPending_ = true;
    hasDestination_ = true;
    arrived_ = false;
}

void NavMeshAgent::Warp(Vector3 position) {
    warpTarget_ = position;
    warpPending_ = true;
}

void NavMeshAgent::OnAttached() {
    // Whatever destination holds now counts as already seen; no request is raised by attaching.
    lastSeenDestination_ = destination;
    scene().GetSystem<NavWorld>().Add(*this);
}

void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("destination", &NavMeshAgent::destination)
        .Field("velocity", &NavMeshAgent::velocity_)
        .Field("remainingDistance", &NavMeshAgent::remaining_);
}

}  // namespace kokoro
