// A service that takes part in the frame: physics, navigation, animation, input, rendering.
// Engine-wide systems live as long as the program; scene systems live and die with their scene.
#pragma once

namespace kokoro {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void PollInput() {}
    // One fixed step of scaled time: the physics step and the trigger callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // After every Update: navigation agents move.
    virtual void MoveAgents(float /*dt*/) {}
    // After routines resume: animators evaluate and fire their events.
    virtual void Animate(float /*dt*/) {}
    // After LateUpdate, before a pending scene load.
    virtual void EndFrame() {}
    virtual void Render() {}
    // A scene became active (before any Awake), or is about to be destroyed. Scene systems get
    // SceneLoaded once, for their own scene, after it is read whole.
    virtual void SceneLoaded(Scene&) {}
    virtual void SceneUnloading(Scene&) {}
};

}  // namespace kokoro
