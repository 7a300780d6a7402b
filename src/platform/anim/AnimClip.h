// An animation clip: key poses of named bones (local rotations, and an offset of the hips), sampled
// with eased interpolation between keys, plus the events it fires at its own times.
//
// A clip file, assets/anim/clips/NAME.json:
//   { "length": 1.0, "loop": true,
//     "keys": [ { "t": 0,   "hips": [0, -0.02, 0], "pose": { "UpperArm.L": [20, 0, 4], ... } },
//               { "t": 0.5, "pose": { ... } } ],
//     "events": [ { "t": 0.25, "op": "Footstep" }, { "t": 0.75, "op": "Footstep", "arg": 1 } ] }
// Rotations are Euler degrees relative to the bone's rest pose; "hips" moves the Hips bone from
// its rest place. A bone a key leaves out is eased between the keys that name it; a bone that no
// key names stays at rest. A looping clip eases from its last key back to its first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"

namespace kokoro {

struct AnimEvent {
    float time = 0;  // seconds into the clip
    std::string op;  // the operation called on the animated object's components
    Arg arg;
};

class AnimClip {
public:
    struct RotKey {
        float t;
        Quaternion q;
    };
    struct Track {
        std::string bone;
        std::vector<RotKey> keys;  // sorted by time, at least one
    };
    struct OffsetKey {
        float t;
        Vector3 offset;
    };

    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<Track> tracks;
    std::vector<OffsetKey> hips;  // empty: the hips keep their rest place
    std::vector<AnimEvent> events;

    // The rotation of one track at a time in seconds (wrapped for a loop, held at the ends
    // otherwise).
    Quaternion SampleTrack(const Track& track, float time) const;
    Vector3 SampleHips(float time) const;
    int FindTrack(const std::string& bone) const;

    // assets/anim/clips/NAME.json through the asset cache, read once and shared; null (and one
    // logged line naming the file and the fault) when it is missing or malformed.
    static std::shared_ptr<const AnimClip> Load(const std::string& name);
    // The same, throwing AssetError instead (a controller that names a clip).
    static std::shared_ptr<const AnimClip> Get(const std::string& name);
    // Parses clip text; throws std::runtime_error with a message naming the fault.
    static std::shared_ptr<AnimClip> Parse(const std::string& text, const std::string& name);
    // Forgets cached clips and controllers (tests that write their own assets).
    static void ClearCache();
};

// Tells the asset cache how to find and read clips and controllers; done once, before any use.
void RegisterAnimAssets();
// The folder holding the animation assets (assets/anim).
std::string AnimAssetsDir();
// A time in seconds brought into a clip: wrapped for a loop, held at the ends otherwise.
float WrapClipTime(float time, float length, bool loop);

}  // namespace kokoro
