// The animator's parameters, state machine, blending and events.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/RagdollLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace kokoro {

namespace {

// Poses hold rotations relative to the rest pose, so identity means "leave the bone at rest". A
// bone no track writes to keeps this value.
void ResetPose(std::vector<Quaternion>& rot, size_t n) { rot.assign(n, Quaternion::identity()); }

// How many of the points a + k (k whole) lie in [before, after).
int Crossings(float a, float before, float after, bool loop) {
    // The range is half-open, so an event exactly at `after` waits for the next frame, whose
    // `before` is that time, and fires once. Time that stands still or runs backward fires
    // nothing.
    if (after <= before) return 0;
    if (!loop) return (before <= a && a < after) ? 1 : 0;
    // Counts whole k with before <= a + k < after. For a = 0.2, before = 0.9, after = 1.3 this is
    // ceil(1.1) - ceil(0.7) = 2 - 1 = 1, the crossing at 1.2.
    int n = int(std::ceil(after - a) - std::ceil(before - a));
    return std::clamp(n, 0, 4);  // a long hitch does not fire a burst of footsteps
}

}  // namespace

void Animator::OnAttached() { scene().GetSystem<AnimSystem>().Add(*this); }

void Animator::Describe(Schema<Animator>& s) {
    // The last argument ties SyncParameterField to the `parameters` field, whose text is otherwise
    // stale once parameters change at run time.
    s.Field("controller", &Animator::controller)
        .Field("events", &Animator::events)
        .Field("parameters", &Animator::parameters, &Animator::SyncParameterField);
    s.Op("Rebind", &Animator::Rebind).Op("SetParameter", &Animator::SetParameter);
    s.Computed("states", &Animator::states);
}

// ---- parameters and weights -------------------------------------------------------------

void Animator::CheckParameter(const std::string& name) const {
    // Until a load has been tried there is nothing to check against, so the name is kept for
    // EnsureLoaded to check. After a failed load it is dropped without a word.
    if (!ctrl_) {
        if (!loadTried_) askedEarly_.insert(name);
        return;
    }
    // The insert doubles as the once-only test: its `second` is false for a name already reported.
    // The set belongs to the controller, not to this component.
    if (ctrl_->parameters.count(name) || !ctrl_->missingTold.insert(name).second) return;
    Log::Warn(gameObject().Path() + ": Animator controller '" + ctrl_->name + "' has no parameter '" + name + "'");
}

void Animator::SetBool(const std::string& name, bool value) {
    CheckParameter(name);
    Param& p = params_[name];
    p.value = value ? 1.f : 0.f;
    // Marks the value as set by code, so that a scene entry applied later, when the controller
    // loads, does not overwrite it.
    p.setByCode = true;
    paramsDirty_ = true;
}

bool Animator::GetBool(const std::string& name) const {
    CheckParameter(name);
    auto it = params_.find(name);
    return it != params_.end() && it->second.value != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    CheckParameter(name);
    auto [it, added] = params_.try_emplace(name);
    // Only a new entry becomes a float here. An existing one keeps its kind, so setting a bool to
    // 1 this way still reads back as "=true" in the parameter list.
    if (added) it->second.isFloat = true;
    if (it->second.value != value) paramsDirty_ = true;
    it->second.value = value;
    it->second.setByCode = true;
}

float Animator::GetFloat(const std::string& name) const {
    CheckParameter(name);
    return ParamValue(name);
}

float Animator::ParamValue(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.f : it->second.value;
}

void Animator::SetParameter(std::string entry) {
    size_t eq = entry.find('=');
    // Without an '=' the name is the whole entry and the value is empty, which ends in the warning
    // below.
    std::string name = entry.substr(0, eq), v = eq == std::string::npos ? "" : entry.substr(eq + 1);
    if (v == "true" || v == "false") return SetBool(name, v == "true");
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // strtof stops at the first character it cannot use, so "1x" leaves `end` on the x and is
    // refused. An empty value leaves `end` on the terminator, hence its own test.
    if (name.empty() || v.empty() || *end != '\0') {
        Log::Warn(gameObject().Path() + ": Animator parameter '" + entry + "' is not NAME=VALUE; ignored");
        return;
    }
    SetFloat(name, f);
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The upper bound keeps a wild index from growing the vectors past 64 entries. Layers the
    // controller lacks are still accepted, since the weight may be set before it loads.
    if (layer < 0 || layer > 63) {
        Log::Warn(gameObject().Path() + ": Animator has no layer " + std::to_string(layer));
        return;
    }
    if (size_t(layer) >= weights_.size()) {
        // Slots skipped over by the growth stay marked as unset, so setting layer 2 first does not
        // turn layers 0 and 1 off: GetLayerWeight goes on to the controller's weight for them.
        weights_.resize(size_t(layer) + 1, 0.f);
        weightSet_.resize(size_t(layer) + 1, false);
    }
    weights_[size_t(layer)] = weight;
    weightSet_[size_t(layer)] = true;
}

float Animator::GetLayerWeight(int layer) const {
    // A weight set by code comes first, then the controller's own. With neither, the base layer
    // counts as fully on and the others as off.
    if (layer >= 0 && size_t(layer) < weights_.size() && weightSet_[size_t(layer)]) return weights_[size_t(layer)];
    if (ctrl_ && layer >= 0 && size_t(layer) < ctrl_->layers.size()) return ctrl_->layers[size_t(layer)].weight;
    return layer == 0 ? 1.f : 0.f;
}

int Animator::layerCount() const { return ctrl_ ? int(ctrl_->layers.size()) : 0; }

void Animator::ApplyInitialParameters() {
    for (const std::string& entry : parameters) {
        size_t eq = entry.find('=');
        std::string name = entry.substr(0, eq);
        if (eq == std::string::npos || name.empty()) {
            Log::Warn(gameObject().Path() + ": Animator parameter '" + entry + "' is not NAME=VALUE; ignored");
            continue;
        }
        std::string v = entry.substr(eq + 1);
        auto it = params_.find(name);
        // Values set by code before the load win over the scene's. Entries applied by this loop do
        // not carry the mark, so of two entries for one name the later one holds.
        if (it != params_.end() && it->second.setByCode) continue;
        Param p;
        if (v == "true" || v == "false") {
            p.value = v == "true" ? 1.f : 0.f;
        } else {
            char* end = nullptr;
            p.value = std::strtof(v.c_str(), &end);
            p.isFloat = true;
            if (v.empty() || *end != '\0') {
                Log::Warn(gameObject().Path() + ": Animator parameter '" + entry + "' has no bool or number; ignored");
                // A refused entry leaves params_ untouched, so the controller's default can still
                // fill in the name.
                continue;
            }
        }
        params_[name] = p;
    }
}

void Animator::SyncParameterField() {
    // Before the load is tried, `parameters` still holds the scene's entries, which
    // ApplyInitialParameters has yet to read; rewriting the list then would lose them.
    if (!paramsDirty_ || !loadTried_) return;
    paramsDirty_ = false;
    parameters.clear();
    for (auto& [name, p] : params_) {
        // The map iterates in name order, which gives the sorted list. A bool is written as true
        // for any value but 0.
        if (!p.isFloat) {
            parameters.push_back(name + (p.value != 0 ? "=true" : "=false"));
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "=%g", double(p.value));
            parameters.push_back(name + buf);
        }
    }
}

// ---- loading and binding ------------------------------------------------------------------

bool Animator::EnsureLoaded() {
    // The load is tried once and later calls repeat its outcome, so a missing controller does not
    // log each frame.
    if (loadTried_) return ctrl_ != nullptr;
    loadTried_ = true;
    paramsDirty_ = true;
    // Runs before the controller's defaults are merged, which sets the precedence: code, then
    // scene, then controller.
    ApplyInitialParameters();
    if (controller.empty()) {
        Log::Warn(gameObject().Path() + ": Animator has no controller; it poses nothing");
        return false;
    }
    ctrl_ = controller.get();
    if (!ctrl_) return false;
    for (auto& [name, d] : ctrl_->parameters) {
        // The default value goes in only where neither code nor scene gave one, but the kind comes
        // from the controller in both cases. A scene's "Sit=1" for a bool parameter is thus listed
        // later as "Sit=true".
        auto [it, added] = params_.try_emplace(name);
        if (added) it->second.value = d.value;
        it->second.isFloat = d.isFloat;
    }
    // ctrl_ is set by now, so CheckParameter takes its logging path and does not insert into the
    // set being walked here.
    for (const std::string& name : askedEarly_) CheckParameter(name);
    for (const std::string& entry : parameters) CheckParameter(entry.substr(0, entry.find('=')));
    askedEarly_.clear();
    // run_ and snapshots_ get one entry per layer. The public methods test their layer index
    // against run_.size(), so this size is what makes indexing the controller's layers valid.
    run_.assign(ctrl_->layers.size(), LayerRun{});
    snapshots_.assign(ctrl_->layers.size(), Pose{});
    for (size_t i = 0; i < ctrl_->layers.size(); ++i) run_[i].state = ctrl_->layers[i].defaultState;
    return true;
}

void Animator::Rebind() {
    bound_ = false;
    // Without a controller there are no bone names to look for. bound_ stays false and Evaluate or
    // SyncRagdoll binds once the load has succeeded.
    if (!ctrl_) return;
    bound_ = true;
    const size_t n = ctrl_->bones.size();
    bones_.assign(n, nullptr);
    restRot_.assign(n, Quaternion::identity());
    restPos_.assign(n, Vector3::zero());
    std::string missing;
    for (size_t i = 0; i < n; ++i) {
        Transform* t = transform().FindDescendant(ctrl_->bones[i]);
        // The three arrays run parallel to the controller's bone list, so a missing bone keeps its
        // slot as null and Evaluate skips it.
        bones_[i] = t;
        if (!t) {
            missing += (missing.empty() ? "" : ", ") + ctrl_->bones[i];
            continue;
        }
        // Whatever placement the bone has at this moment becomes the base that Evaluate applies
        // poses to, so the bones should stand in their rest pose when this is called.
        restRot_[i] = t->localRotation;
        restPos_[i] = t->localPosition;
    }
    if (!missing.empty()) Log::Warn(gameObject().Path() + ": Animator finds no bone " + missing);
    posing_.reset();  // the new bones get their bodies set on the next sync
}

Transform* Animator::bone(const std::string& name) const {
    if (!ctrl_ || !bound_) return nullptr;
    for (size_t i = 0; i < ctrl_->bones.size(); ++i)
        if (ctrl_->bones[i] == name) return bones_[i];
    return nullptr;
}

// ---- states -------------------------------------------------------------------------------

std::string Animator::GetCurrentStateName(int layer) const {
    if (!ctrl_ || layer < 0 || size_t(layer) >= run_.size()) return "";
    return ctrl_->layers[size_t(layer)].states[size_t(run_[size_t(layer)].state)].name;
}

std::vector<std::string> Animator::states() const {
    std::vector<std::string> out;
    for (int l = 0; l < layerCount(); ++l) out.push_back(GetCurrentStateName(l));
    return out;
}

bool Animator::IsInTransition(int layer) const {
    if (!ctrl_ || layer < 0 || size_t(layer) >= run_.size()) return false;
    const LayerRun& r = run_[size_t(layer)];
    // A fade runs either out of a state (from >= 0) or out of a stored pose (fromSnapshot);
    // StartTransition never leaves both set.
    return r.from >= 0 || r.fromSnapshot;
}

float Animator::GetNormalizedTime(int layer) const {
    if (!ctrl_ || layer < 0 || size_t(layer) >= run_.size()) return 0;
    return run_[size_t(layer)].time;
}

void Animator::Play(const std::string& state, int layer) { CrossFade(state, 0, layer); }

void Animator::CrossFade(const std::string& state, float fade, int layer) {
    // Loads on demand, so game code can start a state before the first Evaluate. Play takes the
    // same path with a fade of 0.
    if (!EnsureLoaded() || layer < 0 || size_t(layer) >= run_.size()) return;
    int s = ctrl_->layers[size_t(layer)].FindState(state);
    if (s < 0) {
        Log::Warn(gameObject().Path() + ": Animator has no state '" + state + "' on layer " + std::to_string(layer));
        return;
    }
    StartTransition(layer, s, fade);
}

void Animator::StartTransition(int layer, int to, float fade) {
    LayerRun& r = run_[size_t(layer)];
    if (fade <= 0) {
        // Replaces the whole record, which also drops a fade in progress: the new state starts at
        // time 0 with nothing to fade from.
        r = LayerRun{to, 0, -1, 0, false, 0, 0};
        return;
    }
    // The sample must be taken before `r` changes below, since SampleLayer reads the running fade
    // from it.
    if (r.from >= 0 || r.fromSnapshot) {
        // Interrupting a fade: start the new one from what the layer shows right now.
        if (bound_) SampleLayer(layer, snapshots_[size_t(layer)]);
        r.from = -1;
        // With no bones bound no pose was sampled, so there is no source to fade from and the new
        // state shows at once.
        r.fromSnapshot = bound_;
    } else {
        // The old state moves over with its time, so that Evaluate can keep it running while it
        // fades out.
        r.from = r.state;
        r.fromTime = r.time;
        r.fromSnapshot = false;
    }
    r.state = to;
    r.time = 0;
    r.fade = fade;
    r.faded = 0;
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
    // All conditions must hold, and an empty list holds at once, which leaves such a transition to
    // its exit time alone. The float tests are strict: a value equal to the threshold satisfies
    // neither.
    for (const AnimCondition& c : t.when) {
        float v = ParamValue(c.param);
        switch (c.kind) {
            case AnimCondition::BoolIs:
                if ((v != 0) != c.is) return false;
                break;
            case AnimCondition::FloatGreater:
                if (!(v > c.value)) return false;
                break;
            case AnimCondition::FloatLess:
                if (!(v < c.value)) return false;
                break;
        }
    }
    return true;
}

float Animator::StateLength(const AnimState& s) const {
    // An empty state gets a length of 1, so its normalised time counts seconds at speed 1.
    if (s.motions.empty()) return 1;
    if (s.motions.size() == 1) return s.motions[0].clip->length;
    float v = ParamValue(s.blendParam);
    if (v <= s.motions.front().at) return s.motions.front().clip->length;
    if (v >= s.motions.back().at) return s.motions.back().clip->length;
    for (size_t i = 0; i + 1 < s.motions.size(); ++i) {
        const AnimMotion& a = s.motions[i];
        const AnimMotion& b = s.motions[i + 1];
        if (v <= b.at) {
            // The length is blended like the pose. With clips of 1.0 s at 0 and 0.6 s at 1, a
            // parameter of 0.5 gives 0.8 s. This relies on the motions being sorted by `at`.
            float u = b.at > a.at ? (v - a.at) / (b.at - a.at) : 1.f;
            return a.clip->length + (b.clip->length - a.clip->length) * u;
        }
    }
    return s.motions.back().clip->length;
}

// ---- sampling -----------------------------------------------------------------------------

namespace {

void SampleMotion(const AnimMotion& m, float normTime, bool loop, std::vector<Quaternion>& rot, Vector3& hips) {
    const AnimClip& c = *m.clip;
    // A looping motion wraps, so time 2.25 samples a quarter of the way in; any other holds its
    // last frame from time 1 on.
    float t = loop ? Mathf::Repeat(normTime, 1.f) * c.length : Mathf::Clamp01(normTime) * c.length;
    // trackBone turns a clip's track index into the controller's bone index. Bones without a track
    // are not written, so the caller has to reset `rot` to full size first.
    for (size_t i = 0; i < c.tracks.size(); ++i) rot[size_t(m.trackBone[i])] = c.SampleTrack(c.tracks[i], t);
    hips = c.SampleHips(t);
}

// The pair of blend motions around v and how far v lies from the first toward the second.
void BlendPair(const AnimState& s, float v, int& a, int& b, float& u) {
    const auto& ms = s.motions;
    // This is also the answer at or below the first point: motion 0 alone. The motion list must
    // not be empty, which the callers check.
    a = 0, b = 0, u = 0;
    if (v <= ms.front().at) return;
    if (v >= ms.back().at) {
        a = b = int(ms.size()) - 1;
        return;
    }
    for (size_t i = 0; i + 1 < ms.size(); ++i)
        if (v <= ms[i + 1].at) {
            a = int(i), b = int(i) + 1;
            float span = ms[i + 1].at - ms[i].at;
            // With points at 0, 1 and 2, v = 1.5 gives a = 1, b = 2, u = 0.5. Two points at the
            // same place would divide by zero, so the second one is taken whole.
            u = span > 0 ? (v - ms[i].at) / span : 1.f;
            return;
        }
}

}  // namespace

void Animator::SampleState(const AnimState& s, float time, Pose& out) {
    const size_t n = ctrl_->bones.size();
    ResetPose(out.rot, n);
    out.hips = Vector3::zero();
    if (s.motions.empty()) {
        // Zero cover tells the callers that the identity rotations here are not a pose to blend
        // toward, so the layers below show through.
        out.cover = 0;
        return;
    }
    out.cover = 1;
    if (s.motions.size() == 1) {
        SampleMotion(s.motions[0], time, s.loop, out.rot, out.hips);
        return;
    }
    int a, b;
    float u;
    BlendPair(s, ParamValue(s.blendParam), a, b, u);
    SampleMotion(s.motions[size_t(a)], time, s.loop, out.rot, out.hips);
    if (a == b || u <= 0) return;
    ResetPose(scratchC_.rot, n);
    // Both motions are sampled at the same normalised time, so clips of different length stay in
    // step. scratchC_ is free for this because SampleLayer passes A, B or its own output as `out`.
    SampleMotion(s.motions[size_t(b)], time, s.loop, scratchC_.rot, scratchC_.hips);
    for (size_t i = 0; i < n; ++i) out.rot[i] = Quaternion::BlendClose(out.rot[i], scratchC_.rot[i], u);
    out.hips = Vector3::Lerp(out.hips, scratchC_.hips, u);
}

void Animator::SampleLayer(int layer, Pose& out) {
    const AnimLayer& L = ctrl_->layers[size_t(layer)];
    const LayerRun& r = run_[size_t(layer)];
    const AnimState& cur = L.states[size_t(r.state)];
    if (r.from < 0 && !r.fromSnapshot) {
        SampleState(cur, r.time, out);
        return;
    }
    float f = r.fade > 0 ? Mathf::Clamp01(r.faded / r.fade) : 1.f;
    // When a snapshot fade is itself interrupted, `from` and `out` are the same pose. That works
    // because each element below is read before it is written, and `out` is resized rather than
    // reset.
    Pose& from = r.fromSnapshot ? snapshots_[size_t(layer)] : scratchA_;
    if (!r.fromSnapshot) SampleState(L.states[size_t(r.from)], r.fromTime, scratchA_);
    SampleState(cur, r.time, scratchB_);
    const size_t n = ctrl_->bones.size();
    out.rot.resize(n);
    // If one side is empty, the other side's pose is used unblended and only the cover fades.
    // Going from a full state to an empty one, a quarter through, the pose is unchanged and its
    // cover is 0.75.
    const bool hasA = from.cover > 0, hasB = scratchB_.cover > 0;
    for (size_t i = 0; i < n; ++i)
        out.rot[i] = hasA && hasB ? Quaternion::BlendClose(from.rot[i], scratchB_.rot[i], f)
                                  : (hasB ? scratchB_.rot[i] : from.rot[i]);
    out.hips = hasA && hasB ? Vector3::Lerp(from.hips, scratchB_.hips, f) : (hasB ? scratchB_.hips : from.hips);
    out.cover = from.cover + (scratchB_.cover - from.cover) * f;
}

// ---- events -------------------------------------------------------------------------------

void Animator::Dispatch(const std::string& op, const Arg& arg) {
    Scene& sc = scene();
    GameObject& go = gameObject();
    const size_t count = go.components().size();  // an operation that adds a component does not see it called
    // Goes by index because an operation may add components, and a growing list could invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Component& c = *go.components()[i];
        sc.Invoke(c, 0, [&] { InvokeOp(c, op, arg); });
    }
    // Comes after the components' own operations, and hands the listeners the operation's name
    // without the event's argument.
    if (!events.empty()) sc.Invoke(*this, 0, [&] { events.Invoke(Arg(op)); });
}

void Animator::FireEvents(int layer, const AnimState& s, float before, float after) {
    if (after <= before) return;
    for (const AnimStateEvent& e : s.events)
        for (int k = Crossings(e.at, before, after, s.loop); k > 0; --k) Dispatch(e.op, e.arg);
    if (s.motions.empty()) return;
    // A blend fires the events of the motion that leads it, so a walk-to-run blend steps once.
    size_t lead = 0;
    if (s.motions.size() > 1) {
        int a, b;
        float u;
        BlendPair(s, ParamValue(s.blendParam), a, b, u);
        // The second motion leads only past the halfway point; at exactly 0.5 the first still
        // does.
        lead = size_t(u > 0.5f ? b : a);
    }
    // Clip events are placed in seconds and are divided by the length to match the normalised
    // range: 0.3 s into a 0.6 s clip is 0.5. State events, above, are already normalised.
    const AnimClip& c = *s.motions[lead].clip;
    for (const AnimEvent& e : c.events)
        for (int k = Crossings(e.time / c.length, before, after, s.loop); k > 0; --k) Dispatch(e.op, e.arg);
    (void)layer;
}

// ---- the frame ----------------------------------------------------------------------------

void Animator::Evaluate(float dt) {
    if (!EnsureLoaded()) return;
    // Binding waits for the first evaluation, by which time AnimSystem has built the rigs whose
    // bones are looked up by name.
    if (!bound_) Rebind();
    const size_t nLayers = ctrl_->layers.size();

    for (size_t li = 0; li < nLayers; ++li) {
        const AnimLayer& L = ctrl_->layers[li];
        LayerRun& r = run_[li];
        // Transitions: from any state first, then from the current one; the first that holds.
        const AnimTransition* chosen = nullptr;
        // Within a pass the controller's order decides, so an earlier transition beats a later one
        // that also holds.
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (const AnimTransition& t : L.transitions) {
                // A `from` of -1 marks an any-state transition. One that leads to the current
                // state is skipped, or it would restart that state each frame while its conditions
                // held.
                if (pass == 0 ? (t.from != -1 || t.to == r.state) : (t.from != r.state)) continue;
                // A negative exit time means none. r.time is not wrapped, so in a loop an exit
                // time of 0.9 stays passed in later rounds.
                if (t.exitTime >= 0 && r.time < t.exitTime) continue;
                if (!ConditionsHold(t)) continue;
                chosen = &t;
                break;
            }
        if (chosen) StartTransition(int(li), chosen->to, chosen->fade);

        // Advance the state (and the one fading out), firing the current state's events.
        const AnimState& cur = L.states[size_t(r.state)];
        float before = r.time;
        // Time advances in clip lengths: a dt of 0.1 s at speed 1 in a 0.8 s clip adds 0.125. The
        // floor on the length avoids dividing by zero.
        r.time += dt * cur.speed / std::max(StateLength(cur), 1e-3f);
        // The outgoing state keeps moving so that it does not freeze during the fade, but its
        // events no longer fire.
        if (r.from >= 0) {
            const AnimState& old = L.states[size_t(r.from)];
            r.fromTime += dt * old.speed / std::max(StateLength(old), 1e-3f);
        }
        if (r.from >= 0 || r.fromSnapshot) {
            r.faded += dt;
            if (r.faded >= r.fade) {
                r.from = -1;
                r.fromSnapshot = false;
            }
        }
        // The base layer fires its events whatever its weight. Other layers run on at weight 0 but
        // stay silent, so a hidden layer causes no effects.
        if (li == 0 || GetLayerWeight(int(li)) > 0) FireEvents(int(li), cur, before, r.time);
        if (!bound_ || !ctrl_) return;  // an event handler may have rebound or changed us
    }

    // Blend the layers over the rest pose, each within its mask.
    const size_t n = ctrl_->bones.size();
    // Starts from "no change from rest", so bones that no layer touches return to rest instead of
    // keeping last frame's pose.
    ResetPose(result_.rot, n);
    result_.hips = Vector3::zero();
    Pose& layerPose = layerPose_;
    for (size_t li = 0; li < nLayers; ++li) {
        const AnimLayer& L = ctrl_->layers[li];
        float w = Mathf::Clamp01(GetLayerWeight(int(li)));
        if (w <= 0) continue;
        SampleLayer(int(li), layerPose);
        // The layer's weight is scaled by how much of it is filled: weight 0.5 with a cover of 0.5
        // moves the result a quarter of the way.
        float k = w * layerPose.cover;
        if (k <= 0) continue;
        auto blend = [&](size_t b) {
            // Each layer blends over the result of those before it, so layer order matters: at
            // full strength a later layer replaces the earlier ones on its bones.
            result_.rot[b] = k >= 1 ? layerPose.rot[b] : Quaternion::BlendClose(result_.rot[b], layerPose.rot[b], k);
            if (int(b) == ctrl_->hipsBone) result_.hips = Vector3::Lerp(result_.hips, layerPose.hips, k);
        };
        // An empty mask means the layer covers all bones.
        if (L.mask.empty())
            for (size_t b = 0; b < n; ++b) blend(b);
        else
            for (int b : L.mask) blend(size_t(b));
    }

    for (size_t b = 0; b < n; ++b) {
        Transform* t = bones_[b];
        if (!t) continue;
        // The pose is applied on top of the rest rotation. Normalising keeps rounding in the
        // blends from leaving a rotation that is not of unit length.
        t->localRotation = (restRot_[b] * result_.rot[b]).normalized();
        // Clips move only the hips, as an offset from rest. The other bones are put back at their
        // rest position, which also undoes any displacement left by physics.
        t->localPosition = int(b) == ctrl_->hipsBone ? restPos_[b] + result_.hips : restPos_[b];
    }
}

void Animator::SyncRagdoll() {
    bool posing = isActiveAndEnabled() && !gameObject().destroyed();
    // posing_ is empty at first and after a Rebind, so the next call acts even when the state has
    // not changed.
    if (posing_ && *posing_ == posing) return;
    // Loads and binds for a disabled animator too, since one that starts disabled does not get to
    // Evaluate and its bones still have to go to physics. Rebind clears posing_, so it must come
    // before the assignment below.
    if (!bound_ && EnsureLoaded()) Rebind();
    if (!bound_) return;  // no bones known yet: nothing to hand over
    posing_ = posing;
    ragdoll::SetBonesKinematic(bones_, posing);
}

}  // namespace kokoro
