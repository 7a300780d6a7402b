// Controller files: reading, checking and caching them.
#include "platform/anim/AnimController.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace kokoro {

using nlohmann::json;

namespace {

// Stops at the first field outside the list, with `where` giving its place. Without this, a
// transition with "fades" for "fade" would load and quietly use the default of 0.25.
void OnlyFields(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto& [key, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) throw std::runtime_error(where + ": unknown field '" + key + "'");
    }
}

// The fallback covers a missing field only. One that is present with another type, null included,
// is an error.
float Number(const json& j, const char* field, float fallback, const std::string& where) {
    if (!j.contains(field)) return fallback;
    if (!j[field].is_number()) throw std::runtime_error(where + ": '" + field + "' must be a number");
    return j[field].get<float>();
}

// Finds the bone's index or appends it. Bones are never removed or reordered here, so indices
// already stored in motions and masks stay valid as later states add more. With Hips at 0, a first
// clip whose tracks are Spine and Hips adds Spine as 1 and gets the indices 1 and 0.
int BoneIndex(AnimController& c, const std::string& bone) {
    for (size_t i = 0; i < c.bones.size(); ++i)
        if (c.bones[i] == bone) return int(i);
    c.bones.push_back(bone);
    if (bone == "Hips") c.hipsBone = int(c.bones.size()) - 1;
    return int(c.bones.size()) - 1;
}

// Fetches the shared clip and maps its tracks to the controller's bones: trackBone[i] is the bone
// index of the clip's tracks[i], so the two lists must keep the same order and size.
AnimMotion MakeMotion(AnimController& c, const std::string& clipName, float at, const std::string& where) {
    AnimMotion m;
    try {
        m.clip = AnimClip::Get(clipName);
    } catch (const std::exception& e) {
        // The clip's own error doesn't say who asked for it, so the state's place in the
        // controller is put in front. A missing or malformed clip therefore fails the whole
        // controller.
        throw std::runtime_error(where + ": " + e.what());
    }
    m.at = at;
    for (const auto& tr : m.clip->tracks) m.trackBone.push_back(BoneIndex(c, tr.bone));
    if (!m.clip->hips.empty()) BoneIndex(c, "Hips");
    return m;
}

// Looks parameters up in `c`, so they must all have been read before the first condition.
AnimCondition ReadCondition(const json& j, const AnimController& c, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a condition is an object");
    AnimCondition cond;
    // Checks that a parameter is declared and of the right type. The type was fixed by its
    // default: `true` makes a bool and `1` a float, so a bool condition on a parameter that
    // defaults to 1 is refused.
    auto known = [&](const std::string& p, bool wantFloat) {
        auto it = c.parameters.find(p);
        if (it == c.parameters.end()) throw std::runtime_error(where + ": unknown parameter '" + p + "'");
        if (it->second.isFloat != wantFloat)
            throw std::runtime_error(where + ": parameter '" + p + "' is a " + (it->second.isFloat ? "float" : "bool"));
    };
    if (j.contains("bool")) {
        // This also catches a condition that names both kinds, since "float" isn't in the list.
        OnlyFields(j, {"bool", "is"}, where);
        if (!j["bool"].is_string() || !j.contains("is") || !j["is"].is_boolean())
            throw std::runtime_error(where + ": a bool condition is { \"bool\": NAME, \"is\": true|false }");
        cond.kind = AnimCondition::BoolIs;
        cond.param = j["bool"].get<std::string>();
        cond.is = j["is"].get<bool>();
        known(cond.param, false);
    } else if (j.contains("float")) {
        OnlyFields(j, {"float", "greater", "less"}, where);
        // The two contains() results are equal when both bounds are given or neither is, so this
        // demands exactly one. A range takes two conditions.
        if (!j["float"].is_string() || (j.contains("greater") == j.contains("less")))
            throw std::runtime_error(where + ": a float condition is { \"float\": NAME, \"greater\"|\"less\": N }");
        cond.param = j["float"].get<std::string>();
        cond.kind = j.contains("greater") ? AnimCondition::FloatGreater : AnimCondition::FloatLess;
        const json& v = j.contains("greater") ? j["greater"] : j["less"];
        if (!v.is_number()) throw std::runtime_error(where + ": the threshold must be a number");
        cond.value = v.get<float>();
        known(cond.param, true);
    } else {
        throw std::runtime_error(where + ": a condition names a \"bool\" or a \"float\" parameter");
    }
    return cond;
}

// A plain clip and a blend end up in the same form, a list of motions: one at 0 for a clip, or
// several ordered by `at`. Adds the bones of the clips it loads to `c`. A state with neither field
// is accepted and has no motions.
AnimState ReadState(const std::string& name, const json& j, AnimController& c, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a state is an object");
    OnlyFields(j, {"clip", "blend", "motions", "loop", "speed", "events"}, where);
    AnimState s;
    s.name = name;
    if (j.contains("clip") && j.contains("blend"))
        throw std::runtime_error(where + ": a state has a clip or a blend, not both");
    if (j.contains("clip")) {
        if (!j["clip"].is_string()) throw std::runtime_error(where + ": 'clip' must be a clip name");
        s.motions.push_back(MakeMotion(c, j["clip"].get<std::string>(), 0, where));
        s.loop = s.motions[0].clip->loop;
    } else if (j.contains("blend")) {
        if (!j["blend"].is_string()) throw std::runtime_error(where + ": 'blend' must name a float parameter");
        s.blendParam = j["blend"].get<std::string>();
        // find() is used because operator[] would add a mistyped name as a new parameter.
        auto it = c.parameters.find(s.blendParam);
        if (it == c.parameters.end() || !it->second.isFloat)
            throw std::runtime_error(where + ": 'blend' must name a float parameter");
        if (!j.contains("motions") || !j["motions"].is_array() || j["motions"].empty())
            throw std::runtime_error(where + ": a blend needs 'motions'");
        for (size_t i = 0; i < j["motions"].size(); ++i) {
            const json& m = j["motions"][i];
            std::string mw = where + ".motions[" + std::to_string(i) + "]";
            if (!m.is_object() || !m.contains("clip") || !m["clip"].is_string())
                throw std::runtime_error(mw + ": needs a 'clip'");
            OnlyFields(m, {"clip", "at"}, mw);
            s.motions.push_back(MakeMotion(c, m["clip"].get<std::string>(), Number(m, "at", 0, mw), mw));
        }
        // Puts the motions in ascending `at`, whatever their order in the file. Motions with equal
        // `at` keep their file order.
        std::stable_sort(s.motions.begin(), s.motions.end(),
                         [](const AnimMotion& a, const AnimMotion& b) { return a.at < b.at; });
        // Read after the sort, so the flag comes from the motion with the lowest `at`, not the
        // first one listed. If the file gives a motion at 4 and then one at 0, the clip at 0
        // decides.
        s.loop = s.motions[0].clip->loop;
    } else if (j.contains("motions")) {
        throw std::runtime_error(where + ": 'motions' needs a 'blend' parameter");
    }
    // Has to follow the clip and blend branches: an explicit "loop" overrides the flag taken from
    // the clip.
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw std::runtime_error(where + ": 'loop' must be true or false");
        s.loop = j["loop"].get<bool>();
    }
    s.speed = Number(j, "speed", 1, where);
    if (j.contains("events")) {
        if (!j["events"].is_array()) throw std::runtime_error(where + ": 'events' must be an array");
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const json& e = j["events"][i];
            std::string ew = where + ".events[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("op") || !e["op"].is_string())
                throw std::runtime_error(ew + ": needs an 'op'");
            OnlyFields(e, {"at", "op", "arg"}, ew);
            AnimStateEvent ev;
            ev.at = Number(e, "at", 0, ew);
            // State events are placed by fraction, with 0.5 half way through, unlike a clip's own
            // events, whose times are in seconds.
            if (ev.at < 0 || ev.at > 1) throw std::runtime_error(ew + ": 'at' is a normalised time, 0 to 1");
            ev.op = e["op"].get<std::string>();
            if (e.contains("arg")) {
                // Integers are tested before numbers in general, as in ReadArg, so that 1 stays an
                // int. Without "arg", the event keeps a default Arg.
                const json& a = e["arg"];
                if (a.is_boolean()) ev.arg = a.get<bool>();
                else if (a.is_number_integer()) ev.arg = a.get<int>();
                else if (a.is_number()) ev.arg = a.get<float>();
                else if (a.is_string()) ev.arg = a.get<std::string>();
                else throw std::runtime_error(ew + ": an event argument is a bool, number or string");
            }
            s.events.push_back(std::move(ev));
        }
    }
    return s;
}

}  // namespace

// Returns -1 for an unknown name. In a transition's `from`, -1 means any state, so callers must
// tell the two apart before storing the result.
int AnimLayer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// The order of reading matters: parameters first, since blends and conditions check against them,
// then each layer's states, then the default and transitions that refer to those states by index.
// All layers share one bone table. Any fault throws, so no half-built controller is returned.
std::shared_ptr<AnimController> AnimController::Parse(const std::string& text, const std::string& name) {
    json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("a controller is a JSON object");
    OnlyFields(j, {"parameters", "layers"}, "controller");
    auto c = std::make_shared<AnimController>();
    c->name = name;
    BoneIndex(*c, "Hips");  // first, so every humanoid controller agrees on index 0
    if (j.contains("parameters")) {
        if (!j["parameters"].is_object()) throw std::runtime_error("'parameters' must be an object");
        for (auto& [p, v] : j["parameters"].items()) {
            AnimParamDefault d;
            // Both types share one float value, with `isFloat` telling them apart: `true` is
            // stored as 1 and `false` as 0. A default of 0 declares a float, not a bool.
            if (v.is_boolean()) d = {false, v.get<bool>() ? 1.f : 0.f};
            else if (v.is_number()) d = {true, v.get<float>()};
            else throw std::runtime_error("parameters." + p + ": a default is true, false or a number");
            c->parameters[p] = d;
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        throw std::runtime_error("'layers' must be a non-empty array");
    for (size_t li = 0; li < j["layers"].size(); ++li) {
        const json& lj = j["layers"][li];
        std::string lw = "layers[" + std::to_string(li) + "]";
        if (!lj.is_object()) throw std::runtime_error(lw + ": a layer is an object");
        OnlyFields(lj, {"name", "weight", "mask", "default", "states", "transitions"}, lw);
        AnimLayer layer;
        // An unnamed layer is called after its index, such as "Layer1". A name that isn't a string
        // makes value() throw.
        layer.name = lj.value("name", "Layer" + std::to_string(li));
        // The first layer defaults to full weight and later ones to 0, so an added layer needs a
        // "weight" in the file to start above 0.
        layer.weight = Number(lj, "weight", li == 0 ? 1.f : 0.f, lw);
        if (lj.contains("mask")) {
            if (!lj["mask"].is_array()) throw std::runtime_error(lw + ": 'mask' is an array of bone names");
            for (const json& b : lj["mask"]) {
                if (!b.is_string()) throw std::runtime_error(lw + ": 'mask' is an array of bone names");
                // Masks are kept as bone indices. A bone that no clip moves still gets an entry in
                // the table, so a misspelt name here is not reported.
                layer.mask.push_back(BoneIndex(*c, b.get<std::string>()));
            }
        }
        if (!lj.contains("states") || !lj["states"].is_object() || lj["states"].empty())
            throw std::runtime_error(lw + ": 'states' must be a non-empty object");
        // items() walks an object in alphabetical order, so state indices don't follow the file:
        // Walk listed before Idle gives Idle 0 and Walk 1. That is why the default is given by
        // name.
        for (auto& [sn, sj] : lj["states"].items()) layer.states.push_back(ReadState(sn, sj, *c, lw + ".states." + sn));
        if (!lj.contains("default") || !lj["default"].is_string())
            throw std::runtime_error(lw + ": 'default' must name a state");
        layer.defaultState = layer.FindState(lj["default"].get<std::string>());
        if (layer.defaultState < 0)
            throw std::runtime_error(lw + ": default state '" + lj["default"].get<std::string>() + "' does not exist");
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array()) throw std::runtime_error(lw + ": 'transitions' must be an array");
            for (size_t ti = 0; ti < lj["transitions"].size(); ++ti) {
                const json& tj = lj["transitions"][ti];
                std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
                if (!tj.is_object() || !tj.contains("from") || !tj.contains("to") || !tj["from"].is_string() ||
                    !tj["to"].is_string())
                    throw std::runtime_error(tw + ": needs 'from' and 'to' state names");
                OnlyFields(tj, {"from", "to", "when", "exitTime", "fade"}, tw);
                AnimTransition t;
                std::string from = tj["from"].get<std::string>();
                // "Any" is reserved as a source. Even if a state has that name, `from` becomes -1
                // here, and the next test lets this -1 through while refusing that of an unknown
                // name.
                t.from = from == "Any" ? -1 : layer.FindState(from);
                if (from != "Any" && t.from < 0) throw std::runtime_error(tw + ": no state '" + from + "'");
                // The target has no wildcard: "Any" is looked up like any other name and fails
                // unless a state is called that.
                t.to = layer.FindState(tj["to"].get<std::string>());
                if (t.to < 0) throw std::runtime_error(tw + ": no state '" + tj["to"].get<std::string>() + "'");
                if (tj.contains("when")) {
                    if (!tj["when"].is_array()) throw std::runtime_error(tw + ": 'when' is an array of conditions");
                    for (size_t ci = 0; ci < tj["when"].size(); ++ci)
                        t.when.push_back(ReadCondition(tj["when"][ci], *c, tw + ".when[" + std::to_string(ci) + "]"));
                }
                // -1 stands for no exit time, which is why the test below treats a negative value
                // as absent. An exit time of 0 counts as given.
                t.exitTime = Number(tj, "exitTime", -1, tw);
                // A negative fade becomes 0, and a missing one 0.25.
                t.fade = std::max(0.f, Number(tj, "fade", 0.25f, tw));
                // A transition with neither has nothing to trigger it. An empty "when" array
                // counts as no conditions.
                if (t.when.empty() && t.exitTime < 0)
                    throw std::runtime_error(tw + ": a transition needs conditions or an exit time");
                // Transitions keep their file order within the layer.
                layer.transitions.push_back(std::move(t));
            }
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace kokoro
