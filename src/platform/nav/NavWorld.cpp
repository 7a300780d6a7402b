// The scene's navigation on Detour and DetourCrowd: the mesh and its disk cache, the ground
// heights under it, and the crowd that walks the agents with exact arrival.
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/GroundGrid.h"
#include "platform/nav/NavCache.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuild.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

namespace {

void ToDt(Vector3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }
float Dist2D(const float* a, const float* b) { return std::hypot(b[0] - a[0], b[2] - a[2]); }
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
// An agent whose goal someone stands on waits once it is this close to touching her.
constexpr float kWaitReach = 0.5f;
// How far an agent looks for others to steer round, in her radii.
constexpr float kReach = 12.f;
// An agent with this many others in reach is in a crowd: she looks only a little past the
// farthest of them, since the nearest reach her first, so that her work stays about the same
// however many stand around her.
constexpr int kCrowded = 2;
constexpr float kCrowdMargin = 0.3f;
// Never nearer than this, in radii: everyone touching her is always seen, and pushed apart.
constexpr float kNearReach = 4.f;
// Faster than anyone runs or rides: a character who moved further in one step was placed there.
constexpr float kBlockerMaxSpeed = 15.f;

}  // namespace

void NavGeometry::Append(const std::vector<Vector3>& verts, const std::vector<int>& tris, bool isWalkable) {
    int base = int(vertices.size());
    if (tris.empty()) return;
    partStarts.push_back(int(triangleCount()));
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (int i : tris) indices.push_back(base + i);
    walkable.insert(walkable.end(), tris.size() / 3, isWalkable ? 1 : 0);
}

struct NavWorld::Impl {
    // Waiting: its goal is taken by a character (the player on a student's point); it stands
    // beside her, still on its way, and sets off again once the goal is free.
    enum class Mode { Parked, Path, Final, Stopping, Waiting };
    struct Rec {
        NavMeshAgent* agent = nullptr;
        int idx = -1;  // crowd slot
        Mode mode = Mode::Parked;
        bool heldByStop = false;
        float park[3] = {};
        dtPolyRef parkRef = 0;
        float target[3] = {};
        dtPolyRef targetRef = 0;
        float goal[3] = {};  // where the walk ends: the target, or the nearest reachable point
        float finalSpeed = 0;
        int stalled = 0;
        Vector3 lastSeen;
        float appliedSpeed = -1, appliedAccel = -1, appliedRadius = -1, appliedHeight = -1;
        bool warnedOffMesh = false, warnedNoTarget = false;
    };

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    float crowdMaxRadius = 0;
    dtQueryFilter filter;
    nav::GroundGrid ground;
    float cellHeight = 0.1f, climb = 0.4f;
    std::vector<Rec> recs;
    bool warnedNoMesh = false;

    // A character walked by its own controller (the player): agents steer round her and never
    // stand inside her, but the crowd does not move her.
    struct Blocker {
        const CharacterController* controller = nullptr;
        int idx = -1;          // crowd slot
        bool present = false;  // live and over the mesh this frame
        float at[3] = {};      // the capsule's axis at its feet
        float onMesh[3] = {};
        dtPolyRef ref = 0;
        float radius = 0;
        float height = 0;
        float lastAt[3] = {};  // where she stood at the last move, for her velocity
        bool seen = false;
    };
    std::vector<Blocker> blockers;
    size_t objectsSeen = 0;

    ~Impl() { FreeMesh(); }
    void FreeMesh() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr, query = nullptr, mesh = nullptr;
        crowdCapacity = 0;
        for (Rec& r : recs) r.idx = -1;
        for (Blocker& b : blockers) b.idx = -1;
    }

    bool Load(const uint8_t* data, size_t size, std::string& why) {
        FreeMesh();
        if (!nav::CheckTile(data, size, why)) return false;
        auto* copy = static_cast<unsigned char*>(dtAlloc(int(size), DT_ALLOC_PERM));
        if (!copy) {
            why = "no memory for it";
            return false;
        }
        std::memcpy(copy, data, size);
        mesh = dtAllocNavMesh();
        // The mesh owns the copy only once its tile is in; on any failure before that it is ours.
        if (!mesh || dtStatusFailed(mesh->init(copy, int(size), DT_TILE_FREE_DATA))) {
            dtFree(copy);
            FreeMesh();
            why = "a mesh the navigation library refuses";
            return false;
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, 4096))) {
            FreeMesh();
            why = "no memory for its queries";
            return false;
        }
        return true;
    }

    // The nearest point of the mesh, looking ever wider around p.
    bool Nearest(Vector3 p, float maxDist, dtPolyRef& ref, float* out) const {
        if (!query) return false;
        float pos[3];
        ToDt(p, pos);
        for (float r : {0.5f, 2.f, 8.f, 32.f, 128.f}) {
            float ext[3] = {std::min(r, maxDist), std::min(r * 2, std::max(maxDist, 2.f)), std::min(r, maxDist)};
            ref = 0;
            if (dtStatusSucceed(query->findNearestPoly(pos, ext, &filter, &ref, out)) && ref) {
                if (dtVdist(pos, out) <= maxDist) return true;
            }
            if (r >= maxDist) break;
        }
        return false;
    }

    dtCrowdAgentParams Params(const NavMeshAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.maxAcceleration = std::max(0.f, a.acceleration);
        p.maxSpeed = std::max(0.f, a.speed);
        p.collisionQueryRange = p.radius * kReach;
        p.pathOptimizationRange = p.radius * 30.f;
        p.separationWeight = 0;
        p.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        return p;
    }

    // A crowd big enough for every agent; a bigger one takes the agents over where they stand.
    void EnsureCrowd() {
        int want = 64;
        while (want < int(recs.size() + blockers.size())) want *= 2;
        float radius = 1.f;
        for (const Rec& r : recs) radius = std::max(radius, r.agent->radius);
        for (const Blocker& b : blockers) radius = std::max(radius, b.radius);
        if (crowd && want <= crowdCapacity && radius <= crowdMaxRadius) return;
        struct Saved {
            float pos[3];
        };
        std::vector<Saved> saved(recs.size());
        for (size_t i = 0; i < recs.size(); ++i)
            if (recs[i].idx >= 0) dtVcopy(saved[i].pos, crowd->getAgent(recs[i].idx)->npos);
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        crowdCapacity = want;
        crowdMaxRadius = radius;
        crowd->init(want, radius, mesh);
        dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &oa);
        *crowd->getEditableFilter(0) = filter;
        for (Blocker& b : blockers) b.idx = -1;
        for (size_t i = 0; i < recs.size(); ++i) {
            Rec& r = recs[i];
            if (r.idx < 0) continue;
            dtCrowdAgentParams params = Params(*r.agent);
            r.idx = crowd->addAgent(saved[i].pos, &params);
            if (r.idx < 0) continue;
            r.appliedSpeed = -1;
            if (r.mode == Mode::Parked) Park(r, r.park, r.parkRef);
            else r.agent->destinationPending_ = true, r.mode = Mode::Parked;
        }
    }

    void ZeroMotion(dtCrowdAgent* ag) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }

    // Holds the agent still at p: others steer round it and cannot push it.
    void Park(Rec& r, const float* p, dtPolyRef ref) {
        r.mode = Mode::Parked;
        dtVcopy(r.park, p);
        r.parkRef = ref;
        crowd->resetMoveTarget(r.idx);
        Pin(r);
    }
    void Pin(Rec& r) {
        dtCrowdAgent* ag = crowd->getEditableAgent(r.idx);
        dtVcopy(ag->npos, r.park);
        ZeroMotion(ag);
        if (r.parkRef) ag->corridor.reset(r.parkRef, r.park);
        r.agent->velocity_ = Vector3::zero();
    }

    float Ground(const float* p) const {
        float h;
        if (ground.Height(p[0], p[2], p[1] - 3 * cellHeight - climb, p[1] + cellHeight + 0.05f, p[1] - cellHeight, h))
            return h;
        return p[1] - cellHeight;
    }

    void WriteTransform(Rec& r, const float* p) {
        Transform& t = r.agent->transform();
        t.SetPosition({p[0], Ground(p) + r.agent->baseOffset, p[2]});
        r.lastSeen = t.position();
    }

    // Turns the object toward its motion, at the agent's angular speed.
    static void Turn(NavMeshAgent& a, const float* vel, float dt) {
        if (std::hypot(vel[0], vel[2]) <= 1e-3f || dt <= 0) return;
        Transform& t = a.transform();
        Quaternion want = Quaternion::LookRotation(Vector3(vel[0], 0, vel[2]));
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), want, std::max(0.f, a.angularSpeed) * dt));
    }

    // Puts her crowd agent back where her controller stands: the crowd's pushes are undone.
    void PinBlocker(Blocker& b) {
        dtCrowdAgent* ag = crowd->getEditableAgent(b.idx);
        dtVcopy(ag->npos, b.onMesh);
        if (b.ref) ag->corridor.reset(b.ref, b.onMesh);
    }
    void FindBlockers(const Scene& scene);
    void PlaceBlockers(float dt);
    void PinBlockers();
    static float RadiusOf(const NavMeshAgent& a) { return std::max(0.01f, a.radius); }
    // The character whose capsule a body of `radius` at p would overlap; null when none.
    const Blocker* BlockerAt(const float* p, float radius) const;
    // Whether a body of `radius` walks straight from a to b without touching a character.
    bool ClearWay(const float* a, const float* b, float radius) const;
    // Moves the agent out of any character it stands in, along the mesh.
    void KeepClear(Rec& r, dtCrowdAgent* ag);
    void Wait(Rec& r, dtCrowdAgent* ag);

    void FitToCrowd(Rec& r);
    void Request(Rec& r);
    void Prepare(Rec& r, const std::string& sceneName);
    void Finish(Rec& r, float dt);
    float Remaining(const Rec& r, const dtCrowdAgent* ag) const;
};

void NavWorld::Impl::FitToCrowd(Rec& r) {
    // From the others she saw at the last step, nearest first.
    dtCrowdAgent* ag = crowd->getEditableAgent(r.idx);
    const float radius = ag->params.radius, full = radius * kReach;
    const bool crowded = ag->nneis >= kCrowded;
    ag->params.collisionQueryRange =
        crowded ? std::clamp(std::sqrt(ag->neis[kCrowded - 1].dist) + kCrowdMargin, radius * kNearReach, full) : full;
}

void NavWorld::Impl::Request(Rec& r) {
    NavMeshAgent& a = *r.agent;
    a.hasDestination_ = true;
    a.arrived_ = false;
    float tgt[3];
    dtPolyRef ref;
    if (!Nearest(a.destination, 1e6f, ref, tgt)) {
        if (!r.warnedNoTarget)
            Log::Warn("navigation: " + a.gameObject().Path() + " has a destination with no mesh near it");
        r.warnedNoTarget = true;
        return;
    }
    // A destination over the mesh is met exactly; one off it goes to the nearest point.
    if (std::fabs(tgt[0] - a.destination.x) < 1e-4f && std::fabs(tgt[2] - a.destination.z) < 1e-4f)
        tgt[0] = a.destination.x, tgt[2] = a.destination.z;
    Vector3 pos = a.transform().position();
    auto here = [&](float x, float z) { return (pos.x - x) * (pos.x - x) + (pos.z - z) * (pos.z - z) < 1e-10f; };
    if (here(a.destination.x, a.destination.z) || here(tgt[0], tgt[2])) {
        // Already standing on it (a student just seated there): stay put, nothing to walk.
        const dtCrowdAgent* ag = crowd->getAgent(r.idx);
        float p[3];
        dtVcopy(p, ag->npos);
        Park(r, p, ag->corridor.getFirstPoly());
        a.arrived_ = true;
        a.remaining_ = 0;
        return;
    }
    if (r.mode == Mode::Waiting && !a.isStopped) {
        // Still beside the one who stands on its goal: Finish sees whether the new one is free.
        dtVcopy(r.target, tgt);
        r.targetRef = ref;
        dtVcopy(r.goal, tgt);
        return;
    }
    bool walking = r.mode == Mode::Path || r.mode == Mode::Final;
    if (walking && std::memcmp(tgt, r.target, sizeof tgt) == 0) return;
    dtVcopy(r.target, tgt);
    r.targetRef = ref;
    dtVcopy(r.goal, tgt);
    if (a.isStopped) {
        r.heldByStop = true;
        if (walking) {
            const float zero[3] = {0, 0, 0};
            r.mode = Mode::Stopping;
            crowd->requestMoveVelocity(r.idx, zero);
        }
        return;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(r.idx);
    // A target that only crept along (a followed player) bends the current path instead of
    // planning a new one every frame.
    if (r.mode == Mode::Path && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        dtVdist2D(ag->targetPos, tgt) < 1.5f) {
        ag->corridor.moveTargetPosition(tgt, query, &filter);
        const float* ct = ag->corridor.getTarget();
        if (std::fabs(ct[0] - tgt[0]) < 1e-4f && std::fabs(ct[2] - tgt[2]) < 1e-4f) {
            dtVcopy(ag->targetPos, tgt);
            ag->targetRef = ag->corridor.getLastPoly();
            return;
        }
    }
    crowd->requestMoveTarget(r.idx, ref, tgt);
    r.mode = Mode::Path;
}

void NavWorld::Impl::Prepare(Rec& r, const std::string& sceneName) {
    NavMeshAgent& a = *r.agent;
    if (!a.isActiveAndEnabled()) {
        // A disabled agent leaves the crowd and leaves its object alone; its destination waits.
        if (r.idx >= 0) {
            if (r.mode != Mode::Parked && a.hasDestination_ && !a.arrived_) a.destinationPending_ = true;
            crowd->removeAgent(r.idx);
            r.idx = -1;
            r.mode = Mode::Parked;
        }
        a.velocity_ = Vector3::zero();
        return;
    }
    if (!SameBits(a.destination, a.lastSeenDestination_)) {
        // The destination field was assigned (by the scene or a script): same as SetDestination.
        a.lastSeenDestination_ = a.destination;
        a.destinationPending_ = true;
    }
    Transform& t = a.transform();
    Vector3 pos = t.position();
    if (r.idx < 0 || a.warpPending_ || !SameBits(pos, r.lastSeen)) {
        // Joining, warped, or placed by game code: the agent stands where its object now is.
        Vector3 from = a.warpPending_ ? a.warpTarget_ : pos;
        float p[3];
        dtPolyRef ref;
        float reach = std::max(2.f, a.height + 1.f);
        if (!Nearest(from, reach, ref, p)) {
            if (!r.warnedOffMesh)
                Log::Warn("navigation: " + a.gameObject().Path() + " in " + sceneName +
                          " is not on the navigation mesh and stands still");
            r.warnedOffMesh = true;
            if (r.idx >= 0) crowd->removeAgent(r.idx), r.idx = -1;
            if (r.mode != Mode::Parked && a.hasDestination_ && !a.arrived_) a.destinationPending_ = true;
            r.mode = Mode::Parked;
            r.lastSeen = pos;
            a.velocity_ = Vector3::zero();
            a.warpPending_ = false;
            return;
        }
        r.warnedOffMesh = false;
        bool wasWalking = r.idx >= 0 && r.mode != Mode::Parked;
        if (r.idx < 0) {
            dtCrowdAgentParams params = Params(a);
            r.idx = crowd->addAgent(p, &params);
            if (r.idx < 0) {
                Log::Warn("navigation: no room in the crowd for " + a.gameObject().Path());
                return;
            }
            r.appliedSpeed = a.speed, r.appliedAccel = a.acceleration;
            r.appliedRadius = a.radius, r.appliedHeight = a.height;
            if (a.hasDestination_ && !a.arrived_) a.destinationPending_ = true;
        }
        r.heldByStop = false;
        Park(r, p, ref);
        if (wasWalking && a.hasDestination_ && !a.arrived_) a.destinationPending_ = true;
        if (a.warpPending_) {
            WriteTransform(r, p);
            a.warpPending_ = false;
        } else {
            r.lastSeen = pos;
        }
    }
    if (a.speed != r.appliedSpeed || a.acceleration != r.appliedAccel || a.radius != r.appliedRadius ||
        a.height != r.appliedHeight) {
        dtCrowdAgentParams params = Params(a);
        crowd->updateAgentParameters(r.idx, &params);
        r.appliedSpeed = a.speed, r.appliedAccel = a.acceleration;
        r.appliedRadius = a.radius, r.appliedHeight = a.height;
    }
    if (a.destinationPending_) {
        a.destinationPending_ = false;
        Request(r);
    }
    if (a.isStopped && (r.mode == Mode::Path || r.mode == Mode::Final || r.mode == Mode::Waiting)) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(r.idx, zero);
        r.mode = Mode::Stopping;
        r.heldByStop = true;
    } else if (!a.isStopped && r.heldByStop) {
        r.heldByStop = false;
        if (r.mode == Mode::Stopping) {
            const dtCrowdAgent* ag = crowd->getAgent(r.idx);
            float p[3];
            dtVcopy(p, ag->npos);
            r.mode = Mode::Parked;
            dtVcopy(r.park, p);
            r.parkRef = ag->corridor.getFirstPoly();
        }
        if (a.hasDestination_ && !a.arrived_) Request(r);
    }
}

void NavWorld::Impl::FindBlockers(const Scene& scene) {
    // Objects join a scene but never leave it before it ends: look again only when it grew.
    if (scene.objects().size() == objectsSeen) return;
    objectsSeen = scene.objects().size();
    for (const auto& go : scene.objects()) {
        if (go->GetComponent<NavMeshAgent>()) continue;  // already in the crowd as an agent
        for (const CharacterController* cc : go->GetComponents<CharacterController>()) {
            bool known =
                std::any_of(blockers.begin(), blockers.end(), [&](const Blocker& b) { return b.controller == cc; });
            if (!known) blockers.push_back(Blocker{cc});
        }
    }
}

void NavWorld::Impl::PlaceBlockers(float dt) {
    for (Blocker& b : blockers) {
        const CharacterController& cc = *b.controller;
        const bool wasPresent = b.present;
        b.present = false;
        if (cc.isLive()) {
            const Transform& t = cc.transform();
            Vector3 s = t.lossyScale();
            b.radius = cc.radius * std::max(std::fabs(s.x), std::fabs(s.z));
            b.height = cc.height * std::fabs(s.y);
            Vector3 feet = t.TransformPoint(cc.center) - Vector3(0, b.height * 0.5f, 0);
            ToDt(feet, b.at);
            b.present = b.radius > 0 && Nearest(feet, std::max(1.f, b.height * 0.5f), b.ref, b.onMesh);
        }
        if (!b.present) {
            if (b.idx >= 0) crowd->removeAgent(b.idx), b.idx = -1;
            b.seen = false;
            continue;
        }
        // Her velocity is how far she came since the last move: her controller's own is only
        // its last Move's, and a walk is often followed by a separate fall that frame.
        float vel[3] = {0, 0, 0};
        if (wasPresent && b.seen && dt > 0) {
            vel[0] = (b.at[0] - b.lastAt[0]) / dt, vel[2] = (b.at[2] - b.lastAt[2]) / dt;
            if (std::hypot(vel[0], vel[2]) > kBlockerMaxSpeed) vel[0] = vel[2] = 0;  // placed, not walked
        }
        dtVcopy(b.lastAt, b.at);
        b.seen = true;
        if (b.idx < 0) {
            dtCrowdAgentParams p{};
            p.radius = b.radius;
            p.height = std::max(0.01f, b.height);
            p.maxAcceleration = 1e4f;  // its velocity is whatever its controller's was
            p.maxSpeed = 1e3f;
            p.collisionQueryRange = b.radius * kReach;
            p.pathOptimizationRange = b.radius * 30.f;
            p.updateFlags = 0;
            b.idx = crowd->addAgent(b.onMesh, &p);
            if (b.idx < 0) continue;
        }
        dtCrowdAgent* ag = crowd->getEditableAgent(b.idx);
        if (ag->params.radius != b.radius || ag->params.height != std::max(0.01f, b.height)) {
            dtCrowdAgentParams p = ag->params;
            p.radius = b.radius;
            p.height = std::max(0.01f, b.height);
            crowd->updateAgentParameters(b.idx, &p);
        }
        // Others read her velocity to steer round where she is going.
        crowd->requestMoveVelocity(b.idx, vel);
        dtVcopy(ag->vel, vel);
        dtVcopy(ag->dvel, vel);
        dtVcopy(ag->nvel, vel);
        PinBlocker(b);
    }
}

void NavWorld::Impl::PinBlockers() {
    for (Blocker& b : blockers)
        if (b.present && b.idx >= 0) PinBlocker(b);
}

const NavWorld::Impl::Blocker* NavWorld::Impl::BlockerAt(const float* p, float radius) const {
    for (const Blocker& b : blockers)
        if (b.present && Dist2D(p, b.at) < radius + b.radius) return &b;
    return nullptr;
}

bool NavWorld::Impl::ClearWay(const float* a, const float* b, float radius) const {
    float dx = b[0] - a[0], dz = b[2] - a[2];
    float len2 = dx * dx + dz * dz;
    for (const Blocker& o : blockers) {
        if (!o.present) continue;
        float t = len2 > 0 ? std::clamp(((o.at[0] - a[0]) * dx + (o.at[2] - a[2]) * dz) / len2, 0.f, 1.f) : 0.f;
        float q[3] = {a[0] + dx * t, a[1], a[2] + dz * t};
        if (Dist2D(q, o.at) < radius + o.radius) return false;
    }
    return true;
}

void NavWorld::Impl::KeepClear(Rec& r, dtCrowdAgent* ag) {
    const float radius = RadiusOf(*r.agent);
    for (const Blocker& b : blockers) {
        if (!b.present) continue;
        float dx = ag->npos[0] - b.at[0], dz = ag->npos[2] - b.at[2];
        float d = std::hypot(dx, dz), need = radius + b.radius;
        if (d >= need) continue;
        if (d < 1e-4f) {
            // Right on her axis: step back the way it came.
            float back = std::hypot(ag->vel[0], ag->vel[2]);
            dx = back > 1e-4f ? -ag->vel[0] / back : 1.f, dz = back > 1e-4f ? -ag->vel[2] / back : 0.f;
        } else {
            dx /= d, dz /= d;
        }
        float to[3] = {b.at[0] + dx * (need + 1e-3f), ag->npos[1], b.at[2] + dz * (need + 1e-3f)};
        ag->corridor.movePosition(to, query, &filter);
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

void NavWorld::Impl::Wait(Rec& r, dtCrowdAgent* ag) {
    r.mode = Mode::Waiting;
    dtVcopy(r.park, ag->npos);
    r.parkRef = ag->corridor.getFirstPoly();
    crowd->resetMoveTarget(r.idx);
    Pin(r);
    WriteTransform(r, r.park);
    r.agent->remaining_ = Dist2D(r.park, r.goal);
}

float NavWorld::Impl::Remaining(const Rec& r, const dtCrowdAgent* ag) const {
    if (r.mode == Mode::Final) return Dist2D(ag->npos, r.goal);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return Dist2D(ag->npos, r.target);
    float d = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(&ag->cornerVerts[(ag->ncorners - 1) * 3], ag->corridor.getTarget());
    return d;
}

void NavWorld::Impl::Finish(Rec& r, float dt) {
    if (r.idx < 0) return;
    NavMeshAgent& a = *r.agent;
    dtCrowdAgent* ag = crowd->getEditableAgent(r.idx);
    if (r.mode == Mode::Parked) {
        // Neighbours pushed it during the step: put it back.
        Pin(r);
        if (a.arrived_ || !a.hasDestination_) a.remaining_ = 0;
        return;
    }
    if (r.mode == Mode::Stopping) {
        WriteTransform(r, ag->npos);
        a.velocity_ = FromDt(ag->vel);
        if (dtVlenSqr(ag->vel) == 0) {
            float p[3];
            dtVcopy(p, ag->npos);
            Park(r, p, ag->corridor.getFirstPoly());
            r.heldByStop = true;
        }
        return;
    }

    const float radius = RadiusOf(a);
    if (r.mode == Mode::Waiting) {
        const Blocker* b = BlockerAt(r.goal, radius);
        if (b && Dist2D(r.park, b->at) <= radius + b->radius + kWaitReach) {
            Pin(r);
            a.remaining_ = Dist2D(r.park, r.goal);
            return;
        }
        // The goal is free again, or whoever stood on it walked off with it (a goal that goes
        // where the player goes): walk the rest, to stand exactly on it or beside her again.
        crowd->requestMoveTarget(r.idx, r.targetRef, r.target);
        r.mode = Mode::Path;
        r.stalled = 0;
        return;
    }

    const float speed = std::max(0.f, a.speed), accel = std::max(0.f, a.acceleration);
    const float v = std::hypot(ag->vel[0], ag->vel[2]);
    const float sd = std::max(0.f, a.stoppingDistance);
    if (r.mode == Mode::Path && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // The end of the corridor: the target, or the nearest point that can be reached.
        const float* ct = ag->corridor.getTarget();
        if (dtVdist2D(ct, r.target) < 1e-4f) dtVcopy(r.goal, r.target);
        else dtVcopy(r.goal, ct);
    }
    KeepClear(r, ag);
    if (const Blocker* b = BlockerAt(r.goal, radius)) {
        // Someone stands on the goal: come up beside her and wait there.
        if (Dist2D(ag->npos, b->at) <= radius + b->radius + kWaitReach) {
            Wait(r, ag);
            return;
        }
    }
    const float d = Dist2D(ag->npos, r.goal);
    const float eff = d - sd;
    bool arrive = false;
    if (r.mode == Mode::Final) {
        // The last straight stretch is walked here, not by the crowd: its avoidance keeps a
        // body's width from walls and would never let the agent onto a point beside one.
        float want =
            accel > 0 ? std::min({speed, std::sqrt(2 * accel * std::max(eff, 0.f)), r.finalSpeed + accel * dt}) : speed;
        float step = want * dt;
        if (eff <= step + 1e-5f || eff <= 1e-3f) {
            arrive = true;
        } else if (d > 2 * a.radius + 1.f || r.stalled > 30 || !ClearWay(ag->npos, r.goal, radius)) {
            // Pushed off the stretch, stuck against something or someone in the way: plan the
            // way again, and let the crowd steer round.
            crowd->requestMoveTarget(r.idx, r.targetRef, r.target);
            r.mode = Mode::Path;
            r.stalled = 0;
        } else {
            float dir[3] = {(r.goal[0] - ag->npos[0]) / d, 0, (r.goal[2] - ag->npos[2]) / d};
            float to[3] = {ag->npos[0] + dir[0] * step, ag->npos[1], ag->npos[2] + dir[2] * step};
            ag->corridor.movePosition(to, query, &filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
            r.stalled = Dist2D(ag->npos, r.goal) > d - step * 0.5f ? r.stalled + 1 : 0;
            r.finalSpeed = want;
            float vel[3] = {dir[0] * want, 0, dir[2] * want};
            WriteTransform(r, ag->npos);
            a.velocity_ = FromDt(vel);
            a.remaining_ = Dist2D(ag->npos, r.goal);
            Turn(a, vel, dt);
            return;
        }
    } else if (r.mode == Mode::Path && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
               (ag->cornerFlags[0] & DT_STRAIGHTPATH_END)) {
        if (eff <= std::max(0.005f, v * dt)) {
            arrive = true;
        } else if ((d <= 2 * a.radius + 0.1f || (accel > 0 && eff <= v * v / (2 * accel) + v * dt + 0.05f)) &&
                   ClearWay(ag->npos, r.goal, radius)) {
            // In sight of the end: brake on our own so that the walk ends on the point instead
            // of creeping up to it.
            r.mode = Mode::Final;
            r.finalSpeed = v;
            r.stalled = 0;
        }
    }
    if (arrive) {
        float p[3];
        dtPolyRef ref;
        if (sd <= 0) {
            dtVcopy(p, r.goal);
            ref = dtVequal(r.goal, r.target) ? r.targetRef : ag->corridor.getLastPoly();
            if (!ref) ref = ag->corridor.getFirstPoly();
        } else {
            dtVcopy(p, ag->npos);
            ref = ag->corridor.getFirstPoly();
        }
        Park(r, p, ref);
        a.arrived_ = true;
        a.remaining_ = 0;
        WriteTransform(r, p);
        return;
    }
    WriteTransform(r, ag->npos);
    a.velocity_ = FromDt(ag->vel);
    a.remaining_ = Remaining(r, ag);
    Turn(a, ag->vel, dt);
}

NavWorld::NavWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
}

NavWorld::~NavWorld() = default;

void NavWorld::SceneLoaded(Scene&) {
    if (built_) return;
    Build(GatherGeometry());
}

NavGeometry NavWorld::GatherGeometry() const {
    NavGeometry g;
    std::vector<Vector3> verts;
    std::vector<int> tris;
    for (const auto& go : scene_.objects()) {
        if (!go->activeInHierarchy()) continue;
        // The nearest marker up the hierarchy decides whether this object is floor or obstacle.
        const NavStatic* mark = nullptr;
        for (const Transform* t = &go->transform(); t && !mark; t = t->parent())
            mark = t->gameObject().GetComponent<NavStatic>();
        if (!mark) continue;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!c->enabled || !c->isStatic()) continue;
            verts.clear();
            tris.clear();
            c->AppendWorldTriangles(verts, tris);
            g.Append(verts, tris, mark->walkable);
        }
    }
    return g;
}

std::string NavWorld::CachePath(uint64_t hash) const { return nav::CachePath(cacheDir, scene_.name(), hash); }

uint64_t NavWorld::HashOf(const NavGeometry& g, const NavBuildSettings& s) { return nav::HashOf(g, s); }

bool NavWorld::Build(const NavGeometry& geometry) {
    built_ = true;
    loadedFromCache_ = false;
    impl_->FreeMesh();
    impl_->cellHeight = settings.cellHeight;
    impl_->climb = settings.agentMaxClimb;
    impl_->ground.Build(geometry, settings.agentMaxSlope);
    buildHash_ = HashOf(geometry, settings);
    if (geometry.triangleCount() == 0) {
        if (!impl_->recs.empty())
            Log::Warn("navigation: scene " + scene_.name() +
                      " marks no geometry for navigation; its agents stand still");
        return false;
    }
    std::string path = CachePath(buildHash_);
    std::vector<uint8_t> data;
    std::string why;
    if (nav::ReadCache(path, buildHash_, data, why) && impl_->Load(data.data(), data.size(), why)) {
        loadedFromCache_ = true;
        return true;
    }
    if (!why.empty()) Log::Warn("navigation: cached mesh " + path + " has " + why + "; building it again");
    std::string error;
    if (!nav::BuildNavMeshData(geometry, settings, data, error)) {
        Log::Warn("navigation: scene " + scene_.name() + ": " + error);
        return false;
    }
    if (!impl_->Load(data.data(), data.size(), why)) {
        Log::Error("navigation: scene " + scene_.name() + ": the built mesh does not load (" + why + ")");
        return false;
    }
    if (!nav::WriteCache(path, scene_.name(), buildHash_, data, error))
        Log::Warn("navigation: could not keep the mesh (" + error + "); it will be built again next time");
    return true;
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }

bool NavWorld::SamplePosition(Vector3 p, float maxDistance, Vector3& hit) const {
    dtPolyRef ref;
    float out[3];
    if (!impl_->Nearest(p, maxDistance, ref, out)) return false;
    hit = FromDt(out);
    return true;
}

bool NavWorld::Raycast(Vector3 from, Vector3 to, Vector3& hit) const {
    const Impl& m = *impl_;
    dtPolyRef ref;
    float start[3], end[3];
    if (!m.Nearest(from, std::max(2.f, settings.agentHeight), ref, start)) return false;
    ToDt(to, end);
    float t = 0, normal[3];
    dtPolyRef path[64];
    int count = 0;
    if (dtStatusFailed(m.query->raycast(ref, start, end, &m.filter, &t, normal, path, &count, 64))) return false;
    t = std::clamp(t, 0.f, 1.f);  // no wall on the way: the whole line
    float p[3];
    dtVlerp(p, start, end, t);
    // The line is walked in the plane; the point's height is the surface under it.
    dtPolyRef last = count > 0 ? path[count - 1] : ref;
    float h = p[1];
    if (dtStatusSucceed(m.query->getPolyHeight(last, p, &h))) p[1] = h;
    hit = FromDt(p);
    return true;
}

float NavWorld::GroundHeight(Vector3 onMesh) const {
    float p[3];
    ToDt(onMesh, p);
    return impl_->Ground(p);
}

void NavWorld::Add(NavMeshAgent& agent) {
    agent.slot_ = int(impl_->recs.size());
    Impl::Rec r;
    r.agent = &agent;
    impl_->recs.push_back(r);
}

size_t NavWorld::agentCount() const { return impl_->recs.size(); }

NavCrowding NavWorld::Crowding(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    if (!m.crowd || agent.slot_ < 0 || agent.slot_ >= int(m.recs.size()) || m.recs[agent.slot_].idx < 0) return {};
    const dtCrowdAgent* ag = m.crowd->getAgent(m.recs[agent.slot_].idx);
    return {ag->nneis, ag->params.collisionQueryRange, ag->nneis >= kCrowded};
}

void NavWorld::MoveAgents(float dt) {
    if (!built_) Build(GatherGeometry());
    Impl& m = *impl_;
    if (!m.mesh) {
        for (auto& r : m.recs) r.agent->velocity_ = Vector3::zero();
        return;
    }
    if (dt <= 0 || m.recs.empty()) return;
    m.FindBlockers(scene_);
    m.EnsureCrowd();
    m.PlaceBlockers(dt);
    for (auto& r : m.recs) {
        m.Prepare(r, scene_.name());
        if (r.idx >= 0 && r.mode == Impl::Mode::Final) {
            // Walked by Finish; the crowd only sees it and may nudge it.
            const float zero[3] = {0, 0, 0};
            m.crowd->requestMoveVelocity(r.idx, zero);
            m.ZeroMotion(m.crowd->getEditableAgent(r.idx));
        }
        if (r.idx >= 0) m.FitToCrowd(r);
    }
    m.crowd->update(dt, nullptr);
    m.PinBlockers();
    for (auto& r : m.recs) m.Finish(r, dt);
}

}  // namespace kokoro
