// Scene objects and the component passes of the frame.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace kokoro {

namespace {
// Owns the objects of a scene and drives their components through the frame. Register puts a
// component into the pass lists its hooks call for, then WakeIfDue gives it Awake once the scene
// is activated, its object is active and no hold is on. After that started_ gates the passes:
// RunStarts, or RunUpdates for a latecomer, calls Start, and the fixed and late passes skip
// whatever has not started. Hooks run through Invoke, so a missing reference ends that one call
// and not the pass. Tag lists are sorted by object id, and routines run apart from the passes.
const char* HookName(uint32_t hook) {
    switch (hook) {
        case kHookAwake: return "Awake";
        case kHookStart: return "Start";
        case kHookFixedUpdate: return "FixedUpdate";
        case kHookTriggerStay: return "OnTriggerStay";
        case kHookControllerHit: return "OnControllerColliderHit";
        case kHookUpdate: return "Update";
        case kHookLateUpdate: return "LateUpdate";
        case kHookDestroy: return "OnDestroy";
        default: return "routine";
    }
}
}  // namespace

// Layer 0 has the name "Default" until SetLayers replaces the whole table.
Scene::Scene(std::string name) : name_(std::move(name)) { layers_ = {"Default"}; }

Scene::~Scene() {
    routines_.clear();
    systems_.clear();
    systemIndex_.clear();
    objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    // The count is taken before the push, so the first object is given 0 and the next 1.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), int(objects_.size())));
    GameObject& go = *objects_.back();
    if (parent) {
        go.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go.transform_);
        // Set straight from the parent, so a child made under an inactive parent starts inactive
        // too. The layer is copied once here and does not follow the parent afterwards.
        go.activeInHierarchy_ = parent->activeInHierarchy_;
        go.layer = parent->layer;
    }
    return go;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
bool ById(const GameObject* a, const GameObject* b) { return a->id() < b->id(); }
}  // namespace

// Expects go.tag to hold the new tag already, with the previous one in old. A list that becomes
// empty stays in the map, because ObjectsTagged has handed out references to it.
void Scene::Retag(GameObject& go, const std::string& old) {
    if (old != kUntagged) {
        auto it = tagged_.find(old);
        if (it != tagged_.end()) {
            auto& list = it->second;
            // The binary search lands on the first id not below this one; the pointer check covers
            // an object that was not listed.
            auto at = std::lower_bound(list.begin(), list.end(), &go, ById);
            if (at != list.end() && *at == &go) list.erase(at);
        }
    }
    if (go.tag.str() == kUntagged) return;
    auto& list = tagged_[go.tag.str()];
    // Inserting by id keeps creation order however late a tag is given: id 7 joining 2, 5, 9 goes
    // in before 9.
    list.insert(std::upper_bound(list.begin(), list.end(), &go, ById), &go);
}

const std::vector<GameObject*>& Scene::ObjectsTagged(std::string_view tag) {
    static const std::vector<GameObject*> kNone;
    if (tag == kUntagged) return kNone;
    auto it = tagged_.find(tag);
    // An unknown tag gets an empty list of its own instead of kNone, so a caller holding the
    // reference sees objects that are tagged later. References to unordered_map values survive a
    // rehash.
    if (it == tagged_.end()) it = tagged_.emplace(std::string(tag), std::vector<GameObject*>{}).first;
    return it->second;
}

const std::vector<GameObject*>* Scene::Tagged(std::string_view tag) const {
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? nullptr : &it->second;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    if (tag == kUntagged) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && o->tag == tag) return o.get();
        return nullptr;
    }
    if (auto* list = Tagged(tag))
        for (GameObject* o : *list)
            if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag == kUntagged) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
        return out;
    }
    if (auto* list = Tagged(tag))
        for (GameObject* o : *list)
            if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // "Students/Rival1" gives the root "Students" and leaves "Rival1" for Transform::Find. Without
    // a slash, substr takes the whole path.
    std::string_view root = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_.parent_ || o->destroyed_ || o->name != root) continue;
        if (slash == std::string_view::npos) return o.get();
        // The first live root of that name settles the answer: if the rest of the path is not
        // below it, the result is null.
        Transform* t = o->transform_.Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

void Scene::SetLayers(std::vector<std::string> names) { layers_ = std::move(names); }

int Scene::NameToLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return int(i);
    return -1;
}

std::string Scene::LayerToName(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) ? layers_[size_t(layer)] : std::to_string(layer);
}

void Scene::Register(Component& c) {
    all_.push_back(&c);
    if (c.hooks_ & kHookFixedUpdate) fixed_.push_back(&c);
    if (c.hooks_ & kHookUpdate) update_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) late_.push_back(&c);
    // Only a component with a frame hook has anything to start: a collider, a renderer or a
    // body waits in no queue (a student's bones would otherwise be looked at every frame while
    // their colliders stay off).
    if (c.hooks_ & kFrameHooks) startPending_.push_back(&c);
    // Comes last so that components added by this one's Awake line up behind it in the pass lists.
    WakeIfDue(c);
}

bool Scene::Runnable(const Component& c) const { return c.enabled && c.go_->activeInHierarchy_; }

// Looks at the object's active state but not at enabled, so a disabled component still gets its
// Awake; only Runnable asks for both.
void Scene::WakeIfDue(Component& c) {
    if (c.awoken_ || !activated_ || unloaded_ || !c.go_->activeInHierarchy_) return;
    if (holdWakes_ > 0) {
        heldWakes_.push_back(&c);
        return;
    }
    // Set before the call, so a nested WakeIfDue or a second entry in heldWakes_ cannot run Awake
    // twice.
    c.awoken_ = true;
    if (c.hooks_ & kHookAwake) Invoke(c, kHookAwake, [&] { c.Awake(); });
}

void Scene::ReleaseWakes() {
    // Holds nest: with two open, the first release only lowers the count to 1 and the second wakes
    // the components. A release without a hold does nothing.
    if (holdWakes_ == 0 || --holdWakes_ > 0) return;
    // Moved out first, since an Awake may open a new hold and append to heldWakes_ during the
    // loop.
    auto held = std::move(heldWakes_);
    heldWakes_.clear();
    for (Component* c : held) WakeIfDue(*c);
}

void Scene::Activate() {
    if (activated_) return;
    // Must be set before the loop, because WakeIfDue refuses while it is false. Components that an
    // Awake adds then wake from Register, and the loop passes over them.
    activated_ = true;
    for (size_t i = 0; i < all_.size(); ++i) WakeIfDue(*all_[i]);
}

void Scene::Unload() {
    if (unloaded_) return;
    for (size_t i = 0; i < all_.size(); ++i) {
        Component& c = *all_[i];
        // A component that never woke gets no OnDestroy.
        if (c.awoken_ && !c.go_->destroyed_ && (c.hooks_ & kHookDestroy))
            Invoke(c, kHookDestroy, [&] { c.OnDestroy(); });
    }
    unloaded_ = true;
}

void Scene::CallStart(Component& c) {
    // Set before Start runs, so a Start cut short by a missing reference is not tried again. It is
    // set without a Start hook too, as the other passes test it.
    c.started_ = true;
    if (c.hooks_ & kHookStart) Invoke(c, kHookStart, [&] { c.Start(); });
}

void Scene::RunStarts() {
    for (size_t i = 0; i < startPending_.size(); ++i) {
        Component& c = *startPending_[i];
        if (!c.started_ && c.awoken_ && Runnable(c)) CallStart(c);
    }
    // Components that are disabled, inactive or not yet awake stay queued for a later pass; those
    // RunUpdates started are dropped here too.
    std::erase_if(startPending_, [](Component* c) { return c->started_; });
}

void Scene::RunFixedUpdates() {
    for (size_t i = 0; i < fixed_.size(); ++i) {
        Component& c = *fixed_[i];
        if (c.started_ && Runnable(c)) Invoke(c, kHookFixedUpdate, [&] { c.FixedUpdate(); });
    }
}

void Scene::RunUpdates() {
    // Indexing, not iterators: components made during Update join this same pass, Start first.
    for (size_t i = 0; i < update_.size(); ++i) {
        Component& c = *update_[i];
        if (!Runnable(c) || !c.awoken_) continue;
        if (!c.started_) CallStart(c);
        // Asked again because Start may have disabled the component or deactivated its object.
        if (Runnable(c)) Invoke(c, kHookUpdate, [&] { c.Update(); });
    }
}

void Scene::RunLateUpdates() {
    for (size_t i = 0; i < late_.size(); ++i) {
        Component& c = *late_[i];
        if (c.started_ && Runnable(c)) Invoke(c, kHookLateUpdate, [&] { c.LateUpdate(); });
    }
}

void Scene::StartRoutine(Component& owner, Routine r) {
    try {
        r.RethrowError();
    } catch (const MissingReference&) {
        // Hook 0 matches no named hook, so the log says "routine", and all routines of one owner
        // share a single report.
        ReportMissing(owner, 0);
        return;
    }
    if (r.done()) return;
    routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{&owner, std::move(r)}));
}

void Scene::ResumeRoutines() {
    // Read once, so the routines of this pass are all judged against the same frame and time.
    const int frame = Time::frameCount();
    const double now = Time::timePrecise();
    const size_t n = routines_.size();  // routines started now wait for a later frame
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine& rr = *routines_[i];
        if (!rr.routine.Ready(frame, now)) continue;
        try {
            rr.routine.Resume();
        } catch (const MissingReference&) {
            ReportMissing(*rr.owner, 0);
        }
    }
    // Finished routines go only after the loop, which keeps its indexes valid.
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->routine.done(); });
}

void Scene::ReportMissing(Component& c, uint32_t hook) {
    if (!reported_.insert({&c, hook}).second) return;
    Log::Warn("missing reference in " + c.gameObject().Path() + " (" + HookName(hook) + ")");
}

}  // namespace kokoro
