// The animation state machine of a character: bool and float parameters set by game code, layer
// weights, and the controller asset (assets/anim/<controller>.json) whose states pose the bones
// found by name under the object. Evaluated once a frame in the Animate phase, after routines;
// fires the clips' and states' events there.
//
// Bones of an enabled, active animator are kinematic (posed here); once the animator is disabled
// or its object deactivated it leaves them alone, and their rigid bodies are simulated: that is
// how a killed student becomes a ragdoll.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimController.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator : public Component {
public:
    Asset<AnimController> controller;  // assets/anim/<controller>.json, checked when the scene loads
    // Called for every animation event, with the event's name, beside the operation the event
    // names on this object's components: a scene routes footsteps elsewhere through it.
    Event events;
    // Initial values from the scene ("Sit=true", "Move=0.5"); written back with the current
    // values, sorted by name, when a dump reads them (SyncParameterField), so that dumps show
    // them without the frame formatting every walking student's speed.
    std::vector<std::string> parameters;

    // Parameters by name. Setting an unknown name creates it; reading one gives false or 0. A
    // name the controller lacks is a mistake of the code or the controller: logged once.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }
    // "Name=true", "Name=false" or "Name=0.5", as the scene writes initial values: for events and
    // scripts that set a parameter by name.
    void SetParameter(std::string entry);

    // A layer's weight as set (blending clamps it to 0..1); layers beyond the controller's are
    // remembered and ignored.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int layerCount() const;

    // The current state of a layer ("" before the controller is loaded or for a bad layer).
    std::string GetCurrentStateName(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Every layer's current state, in layer order, as dumps show them.
    std::vector<std::string> states() const;
    // Time in the current state in lengths of its clip; goes past 1 as a loop goes round.
    float GetNormalizedTime(int layer = 0) const;
    // Jumps to a state at once, or cross-fades to it over `fade` seconds.
    void Play(const std::string& state, int layer = 0);
    void CrossFade(const std::string& state, float fade, int layer = 0);

    // Finds the bones again (after a rig was built or rebuilt under the object) and takes their
    // current local placement as the rest pose.
    void Rebind();
    // The loaded controller; null until the first evaluation or when it cannot be loaded.
    const AnimController* controllerAsset() const { return ctrl_.get(); }
    // A bone found under the object by the controller's name for it; null if absent.
    Transform* bone(const std::string& name) const;

    void OnAttached() override;
    static void Describe(Schema<Animator>& s);

    // Engine-side, from the scene's animation system each frame.
    void Evaluate(float dt);
    // Hands the bones to physics when the animator stops posing them and takes them back when
    // it starts again; called every frame, acting on a change only.
    void SyncRagdoll();
    // Brings `parameters` up to date with the current values; the dump calls it.
    void SyncParameterField();

private:
    struct Param {
        bool isFloat = false;
        float value = 0;
        bool setByCode = false;
    };
    struct LayerRun {
        int state = -1;
        float time = 0;  // normalised, unwrapped
        int from = -1;   // the state faded out of; -1 with a snapshot or no fade
        float fromTime = 0;
        bool fromSnapshot = false;
        float fade = 0, faded = 0;
    };
    struct Pose {
        std::vector<Quaternion> rot;
        Vector3 hips;
        float cover = 0;  // how much of the layer this pose fills: 0 for an empty state
    };

    bool EnsureLoaded();
    void StartTransition(int layer, int to, float fade);
    bool ConditionsHold(const AnimTransition& t) const;
    float StateLength(const AnimState& s) const;
    void SampleState(const AnimState& s, float time, Pose& out);
    void SampleLayer(int layer, Pose& out);
    void FireEvents(int layer, const AnimState& s, float before, float after);
    void Dispatch(const std::string& op, const Arg& arg);
    void ApplyInitialParameters();
    // Logs a name the controller lacks, once per controller; before the controller is loaded
    // the name waits for it.
    void CheckParameter(const std::string& name) const;
    // A parameter's value without the check: for the controller's own names.
    float ParamValue(const std::string& name) const;

    std::map<std::string, Param, std::less<>> params_;
    std::vector<float> weights_;
    std::vector<bool> weightSet_;
    std::shared_ptr<const AnimController> ctrl_;
    bool loadTried_ = false;
    std::vector<LayerRun> run_;
    std::vector<Pose> snapshots_;  // per layer, the pose an interrupted fade started from
    std::vector<Transform*> bones_;
    std::vector<Quaternion> restRot_;
    std::vector<Vector3> restPos_;
    bool bound_ = false;
    Pose result_, layerPose_, scratchA_, scratchB_, scratchC_;
    std::optional<bool> posing_;  // whether the bones were last handed to us or to physics
    bool paramsDirty_ = true;
    mutable std::set<std::string> askedEarly_;  // names asked for before the controller loaded
};

}  // namespace kokoro
