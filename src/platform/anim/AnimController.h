// An animation state machine asset: parameters, layers, states that play clips, and the
// transitions between them. Shared by every Animator that names it.
//
// A controller file, assets/anim/NAME.json:
//   { "parameters": { "Move": false, "Speed": 0 },                 bool or float, with defaults
//     "layers": [
//       { "name": "Base", "weight": 1, "mask": [], "default": "Idle",  mask: bones it poses (all if empty)
//         "states": {
//           "Idle":  { "clip": "Idle" },
//           "Walk":  { "clip": "Walk", "speed": 1.2, "loop": true,
//                      "events": [ { "at": 0.5, "op": "Footstep" } ] },   at: 0..1 of the state
//           "Move":  { "blend": "Speed", "motions": [ { "clip": "Idle", "at": 0 }, { "clip": "Walk", "at": 1 } ] },
//           "Empty": {} },                                        no clip: the layer lets go
//         "transitions": [
//           { "from": "Idle", "to": "Walk", "when": [ { "bool": "Move", "is": true } ], "fade": 0.2 },
//           { "from": "Any",  "to": "Idle", "when": [ { "float": "Speed", "less": 0.1 } ] },
//           { "from": "Kill", "to": "Idle", "exitTime": 1, "fade": 0.3 } ] } ] }
// Transitions from "Any" are tried before those of the current state, each list in file order;
// the first whose conditions all hold (and whose exit time has come) starts a cross-fade.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimClip.h"

namespace kokoro {

struct AnimCondition {
    enum Kind { BoolIs, FloatGreater, FloatLess };
    Kind kind = BoolIs;
    std::string param;
    bool is = true;
    float value = 0;
};

struct AnimMotion {
    std::shared_ptr<const AnimClip> clip;
    float at = 0;                // the blend parameter's value at which this motion is full
    std::vector<int> trackBone;  // clip track -> controller bone index
};

struct AnimStateEvent {
    float at = 0;  // normalised time of the state, 0..1
    std::string op;
    Arg arg;
};

struct AnimState {
    std::string name;
    std::vector<AnimMotion> motions;  // none: the layer lets go; one: a clip; more: a 1D blend
    std::string blendParam;
    bool loop = true;
    float speed = 1;
    std::vector<AnimStateEvent> events;  // the state's own, beside its clips' events
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> when;
    float exitTime = -1;  // normalised time of the source state; below 0: none
    float fade = 0.25f;   // seconds
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    std::vector<int> mask;  // controller bone indices; empty: every bone
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int FindState(const std::string& n) const;
};

struct AnimParamDefault {
    bool isFloat = false;
    float value = 0;  // a bool as 0 or 1
};

class AnimController {
public:
    std::string name;
    std::vector<std::string> bones;  // every bone a clip or mask names; "Hips" first when present
    int hipsBone = -1;
    std::map<std::string, AnimParamDefault> parameters;
    std::vector<AnimLayer> layers;
    // Names game code asked for that `parameters` lacks, each told once for every animator that
    // shares this controller (a crowd of students would otherwise tell it forty times).
    mutable std::set<std::string> missingTold;

    // assets/anim/NAME.json through the asset cache, with its clips, read once and shared; null
    // (and one logged line naming the file and the fault) when it is missing, malformed or names
    // a clip that cannot be loaded.
    static std::shared_ptr<const AnimController> Load(const std::string& name);
    // Parses controller text, loading clips by name; throws std::runtime_error naming the fault.
    static std::shared_ptr<AnimController> Parse(const std::string& text, const std::string& name);
};

}  // namespace kokoro
