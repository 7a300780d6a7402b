// A scene: the objects it owns, their components in creation order, its routines, its layer
// table and the services that live with it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/System.h"

namespace kokoro {

class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Every object ever created here, in creation order (destroyed ones included).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // The first active object with the tag, in creation order. Both cost the objects that carry
    // the tag (an index kept as tags change), except for "Untagged", which scans the scene.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Every object that carries the tag, in creation order, inactive and destroyed ones
    // included: the same list for the scene's life, kept current as tags change, so that a
    // watcher may hold it. "Untagged" objects are not listed (use FindGameObjectsWithTag).
    const std::vector<GameObject*>& ObjectsTagged(std::string_view tag);
    // An object by its path from the root ("Students/Rival1"), active or not.
    GameObject* Find(std::string_view path) const;

    // Layers by name, from the scene file's table; up to 32.
    void SetLayers(std::vector<std::string> names);
    int NameToLayer(std::string_view name) const;  // -1 when unknown
    std::string LayerToName(int layer) const;
    const std::vector<std::string>& layers() const { return layers_; }

    // A service that lives with this scene, made on first use.
    template <class T>
    T& GetSystem() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_[typeid(T)] = systems_.size() - 1;
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // While loading, objects get no Awake; Activate wakes every active one in creation order.
    void Activate();
    bool activated() const { return activated_; }
    // Calls OnDestroy on everything still alive; the destructor then frees routines, scene
    // systems and objects, in that order (so a component's destructor must not call a system).
    void Unload();

    // The frame's component passes, called by the engine in its fixed order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void ResumeRoutines();
    void StartRoutine(Component& owner, Routine r);
    size_t routineCount() const { return routines_.size(); }

    // Calls one hook of one component, catching a missing reference: the hook ends for this
    // frame and the first occurrence per component and hook is logged.
    template <class F>
    void Invoke(Component& c, uint32_t hook, F&& f) {
        try {
            f();
        } catch (const MissingReference&) {
            ReportMissing(c, hook);
        }
    }
    // Awake for a component that is due it; exposed for services that add components while
    // the frame runs.
    void WakeIfDue(Component& c);
    // While a prefab instance is built in a running scene, its components wait to wake until
    // their fields are all set.
    void HoldWakes() { ++holdWakes_; }
    void ReleaseWakes();

private:
    friend class GameObject;
    friend class Tag;
    // Moves an object from its old tag's list to its new one's, keeping creation order.
    void Retag(GameObject& go, const std::string& old);
    const std::vector<GameObject*>* Tagged(std::string_view tag) const;
    void Register(Component& c);
    void ReportMissing(Component& c, uint32_t hook);
    void CallStart(Component& c);
    bool Runnable(const Component& c) const;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Objects by tag, in creation order; "Untagged" is not kept. Inactive and destroyed objects
    // stay listed and are passed over when found.
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
    std::vector<std::string> layers_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, size_t> systemIndex_;
    std::vector<Component*> all_, fixed_, update_, late_, startPending_;
    struct RunningRoutine {
        Component* owner;
        Routine routine;
    };
    // Boxed so that a routine started while another resumes does not move it.
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::set<std::pair<const Component*, uint32_t>> reported_;
    int holdWakes_ = 0;
    std::vector<Component*> heldWakes_;
    bool activated_ = false;
    bool unloaded_ = false;
};

}  // namespace kokoro
