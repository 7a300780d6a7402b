// A character that walks the navigation mesh to a destination: speed, acceleration, turning,
// avoidance of other agents, and an exact stop on the destination.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kokoro {

template <class T>
class Schema;
class NavWorld;

class NavMeshAgent : public Component {
public:
    // Tuning, set in the scene. Speeds in units per second, angular speed in degrees per second.
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;
    float radius = 0.3f;
    float height = 1.8f;
    // How far short of the destination the agent may stop; 0 stands exactly on it.
    float stoppingDistance = 0.f;
    // Height of the object's origin above the walking surface.
    float baseOffset = 0.f;
    // Holds the agent where it is without forgetting its destination.
    bool isStopped = false;
    // Where the agent is going. Assigning it (or SetDestination) sends the agent there, also
    // while it is disabled: it sets off once enabled.
    Vector3 destination;

    void SetDestination(Vector3 target);
    // Puts the agent (and its object) on the mesh at the point nearest to `position`; it keeps
    // heading for its destination from there.
    void Warp(Vector3 position);

    // The agent's velocity, exactly zero while it stands.
    Vector3 velocity() const { return velocity_; }
    // Distance along the path still to walk; 0 once arrived or without a destination.
    float remainingDistance() const { return remaining_; }
    bool hasPath() const { return hasDestination_ && !arrived_; }
    // True once the agent stands on its destination (or within stoppingDistance of it).
    bool arrived() const { return arrived_; }

    void OnAttached() override;

    static void Describe(Schema<NavMeshAgent>& s);

private:
    friend class NavWorld;
    Vector3 velocity_;
    float remaining_ = 0;
    bool hasDestination_ = false;
    bool arrived_ = false;
    // A destination set since the navigation last looked; Warp likewise.
    bool destinationPending_ = false;
    Vector3 lastSeenDestination_;
    bool warpPending_ = false;
    Vector3 warpTarget_;
    int slot_ = -1;  // the agent's entry in its scene's NavWorld
};

}  // namespace kokoro
