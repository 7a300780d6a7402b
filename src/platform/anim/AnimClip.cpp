// Clip files and their sampling.
#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimController.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"

namespace kokoro {

using nlohmann::json;

namespace {

// Ease in and out across a segment, so swings slow at their ends as limbs do.
float Ease(float u) { return u * u * (3 - 2 * u); }

// Each element is checked for being a number before get<float>() runs, so a bad vector is reported
// with its place in the file. `what` is that place, such as "keys[2].hips".
Vector3 ReadVec3(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw std::runtime_error(what + ": expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The order of the tests matters: is_number() is true for integers as well, so the integer test
// has to come first. An argument written as 1 arrives as an int and 1.0 as a float.
Arg ReadArg(const json& j, const std::string& what) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    throw std::runtime_error(what + ": an event argument is a bool, number or string");
}

// Finds the segment around `time` in keys sorted by t and eases across it; for a loop, the last
// key eases back into the first one at t + length.
template <class K, class F>
auto SampleKeys(const std::vector<K>& keys, float time, float length, bool loop, F lerp) {
    // `keys` must hold at least one key, since front() is read at once. A single key is a constant
    // pose. Without a loop, times up to the first key hold that key.
    if (keys.size() == 1 || (time <= keys.front().t && !loop)) return lerp(keys.front(), keys.front(), 0.f);
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].t <= time) ++i;
    // With two or more keys, the second test fails only when a loop's time lies before the first
    // key. That time belongs to the wrapping segment below. Where several keys share a time, the
    // scan has already moved on to the last of them, so that one is in force from then on.
    if (i + 1 < keys.size() && time >= keys[i].t) {
        const K& a = keys[i];
        const K& b = keys[i + 1];
        float span = b.t - a.t;
        float u = span > 1e-6f ? (time - a.t) / span : 1.f;
        return lerp(a, b, Ease(Mathf::Clamp01(u)));
    }
    if (!loop) return lerp(keys.back(), keys.back(), 0.f);
    // Wrapping segment: from the last key to the first key one length later.
    const K& a = keys.back();
    const K& b = keys.front();
    // A time before the last key has already passed the loop's end, so it is moved one length
    // later to lie on the same line as the segment. With length 1 and keys at 0.2 and 0.8, time
    // 0.1 becomes 1.1, the span is 0.2 + 1 - 0.8 = 0.4, and u is 0.3 / 0.4 = 0.75.
    float tt = time < a.t ? time + length : time;
    float span = b.t + length - a.t;
    // Keys at both 0 and `length` make this span zero. The test avoids the division and settles on
    // the first key.
    float u = span > 1e-6f ? (tt - a.t) / span : 1.f;
    return lerp(a, b, Ease(Mathf::Clamp01(u)));
}

}  // namespace

std::string AnimAssetsDir() { return SceneLoader::AssetsDir() + "/anim"; }

// The same time means different things by mode: 2.25 in a clip of length 1 becomes 0.25 when
// looping and 1 when not. A length of zero or less gives 0, before it can reach the wrapping.
float WrapClipTime(float time, float length, bool loop) {
    if (length <= 0) return 0;
    return loop ? Mathf::Repeat(time, length) : Mathf::Clamp(time, 0.f, length);
}

// The length and loop flag come from this clip, so `track` has to be one of its own tracks.
// SampleKeys picks the two keys and the eased amount, and the lambda does the blending.
Quaternion AnimClip::SampleTrack(const Track& track, float time) const {
    float t = WrapClipTime(time, length, loop);
    return SampleKeys(track.keys, t, length, loop,
                      [](const RotKey& a, const RotKey& b, float u) { return Quaternion::BlendClose(a.q, b.q, u); });
}

Vector3 AnimClip::SampleHips(float time) const {
    // No hips keys means no offset from the rest place. The test also keeps SampleKeys from
    // reading the front of an empty list.
    if (hips.empty()) return Vector3::zero();
    float t = WrapClipTime(time, length, loop);
    return SampleKeys(hips, t, length, loop, [](const OffsetKey& a, const OffsetKey& b, float u) {
        return Vector3::Lerp(a.offset, b.offset, u);
    });
}

// Returns an index into `tracks`, or -1 when no key names the bone. Parse relies on the -1 to know
// when to start a new track.
int AnimClip::FindTrack(const std::string& bone) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].bone == bone) return int(i);
    return -1;
}

// Throws at the first fault, so a caller gets a complete clip or none. `length` is read before the
// keys and events because their times are checked against it.
std::shared_ptr<AnimClip> AnimClip::Parse(const std::string& text, const std::string& name) {
    json j = json::parse(text);  // throws json::parse_error, a std::exception
    if (!j.is_object()) throw std::runtime_error("a clip is a JSON object");
    // Unknown fields are refused so that a misspelt "loop" or "events" is reported instead of
    // being silently ignored.
    for (auto& [key, v] : j.items())
        if (key != "length" && key != "loop" && key != "keys" && key != "events")
            throw std::runtime_error("unknown field '" + key + "'");
    auto clip = std::make_shared<AnimClip>();
    clip->name = name;
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() <= 0)
        throw std::runtime_error("'length' must be a number above 0");
    clip->length = j["length"].get<float>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw std::runtime_error("'loop' must be true or false");
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        throw std::runtime_error("'keys' must be a non-empty array");
    for (size_t k = 0; k < j["keys"].size(); ++k) {
        const json& key = j["keys"][k];
        std::string where = "keys[" + std::to_string(k) + "]";
        if (!key.is_object() || !key.contains("t") || !key["t"].is_number())
            throw std::runtime_error(where + ": needs a time 't'");
        float t = key["t"].get<float>();
        if (t < 0 || t > clip->length) throw std::runtime_error(where + ": 't' is outside the clip");
        for (auto& [f, v] : key.items())
            if (f != "t" && f != "pose" && f != "hips") throw std::runtime_error(where + ": unknown field '" + f + "'");
        // Hips and pose are independent: a key may carry either or both, and each goes to its own
        // list with the same time.
        if (key.contains("hips")) clip->hips.push_back({t, ReadVec3(key["hips"], where + ".hips")});
        if (key.contains("pose")) {
            if (!key["pose"].is_object()) throw std::runtime_error(where + ".pose: expected an object of bones");
            for (auto& [bone, e] : key["pose"].items()) {
                Vector3 euler = ReadVec3(e, where + ".pose." + bone);
                // The first key to name a bone creates its track, and the rotation is added
                // straight after, so no track is left without keys. A key that omits a bone adds
                // nothing to that bone's track, which is how its easing spans the gap.
                int ti = clip->FindTrack(bone);
                if (ti < 0) {
                    clip->tracks.push_back({bone, {}});
                    ti = int(clip->tracks.size()) - 1;
                }
                clip->tracks[size_t(ti)].keys.push_back({t, Quaternion::Euler(euler)});
            }
        }
    }
    // SampleKeys needs ascending times, but the file may list keys in any order. The sort is
    // stable so that keys with equal times stay in file order and the later one wins.
    for (auto& tr : clip->tracks)
        std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const RotKey& a, const RotKey& b) { return a.t < b.t; });
    std::stable_sort(clip->hips.begin(), clip->hips.end(),
                     [](const OffsetKey& a, const OffsetKey& b) { return a.t < b.t; });
    if (j.contains("events")) {
        if (!j["events"].is_array()) throw std::runtime_error("'events' must be an array");
        for (size_t k = 0; k < j["events"].size(); ++k) {
            const json& e = j["events"][k];
            std::string where = "events[" + std::to_string(k) + "]";
            if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("op") || !e["op"].is_string())
                throw std::runtime_error(where + ": needs a time 't' and an operation 'op'");
            AnimEvent ev;
            ev.time = e["t"].get<float>();
            // Both ends are allowed, so an event may sit exactly at `length`. Events are not
            // sorted afterwards: they stay in file order, and code that reads them can't assume
            // ascending times.
            if (ev.time < 0 || ev.time > clip->length) throw std::runtime_error(where + ": 't' is outside the clip");
            ev.op = e["op"].get<std::string>();
            if (e.contains("arg")) ev.arg = ReadArg(e["arg"], where);
            clip->events.push_back(std::move(ev));
        }
    }
    return clip;
}

// A path that can't be opened gives an empty string, which json::parse then rejects, so the
// failure still surfaces as an exception from Parse.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each kind gets two functions: one turns a name into a path, the other turns the file into an
// object. Reading a controller calls AnimClip::Get for each clip it names, so the cache is entered
// again from inside the controller's reader.
void RegisterAnimAssets() {
    AssetCache& cache = AssetCache::Instance();
    cache.RegisterKind<AnimClip>(
        "animation clip", [](const std::string& n) { return AnimAssetsDir() + "/clips/" + n + ".json"; },
        [](const std::string& path, const std::string& n) { return AnimClip::Parse(ReadText(path), n); });
    cache.RegisterKind<AnimController>(
        "animation controller", [](const std::string& n) { return AnimAssetsDir() + "/" + n + ".json"; },
        [](const std::string& path, const std::string& n) { return AnimController::Parse(ReadText(path), n); });
}

namespace {
// The static's initialiser runs once, on the first call, so both kinds are registered before any
// lookup made through here. RegisterAnimAssets must keep using AssetCache::Instance() directly:
// calling Cache() from it would re-enter this initialiser while it is still running.
AssetCache& Cache() {
    static const bool registered = (RegisterAnimAssets(), true);
    (void)registered;
    return AssetCache::Instance();
}
}  // namespace

std::shared_ptr<const AnimClip> AnimClip::Load(const std::string& name) { return Cache().TryGet<AnimClip>(name); }

std::shared_ptr<const AnimClip> AnimClip::Get(const std::string& name) { return Cache().Get<AnimClip>(name); }

// Defined beside the clip loaders because it needs Cache(), which is private to this file, to be
// sure the controller kind is registered first.
std::shared_ptr<const AnimController> AnimController::Load(const std::string& name) {
    return Cache().TryGet<AnimController>(name);
}

// Controllers hold shared pointers to their clips, so both kinds are dropped together. Clearing
// clips alone would leave cached controllers playing the old ones. Objects already handed out stay
// alive with their holders.
void AnimClip::ClearCache() {
    Cache().Clear(typeid(AnimClip));
    Cache().Clear(typeid(AnimController));
}

}  // namespace kokoro
