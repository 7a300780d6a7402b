// The legacy animation component: a list of named clips played one at a time with Play(name),
// posing the bones under its object directly, over whatever the Animator shows. The kill looks
// one up on the player and plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animation : public Component {
public:
    std::vector<Asset<AnimClip>> clips;  // assets/anim/clips/<name>.json, checked when the scene loads
    Asset<AnimClip> clip;                // the default clip, played by Play() and playAutomatically
    bool playAutomatically = false;
    float speed = 1;

    // Plays a clip of the list from its start; false (and a log line) when the list lacks it.
    bool Play(const std::string& name);
    bool Play() { return Play(clip.name()); }
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    // Seconds into the playing clip.
    float time() const { return time_; }

    void OnAttached() override;
    void Start() override;
    static void Describe(Schema<Animation>& s);

    // Engine-side, from the scene's animation system each frame.
    void Evaluate(float dt);

private:
    void PlayOp(std::string name) { Play(name); }
    struct Binding {
        Transform* bone;
        Quaternion restRot;
        Vector3 restPos;
    };
    Binding& Bind(const std::string& bone);

    std::shared_ptr<const AnimClip> playing_;
    float time_ = 0;
    std::vector<std::pair<std::string, Binding>> bones_;
};

}  // namespace kokoro
