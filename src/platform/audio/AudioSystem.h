// The scene's audio service: at the end of each frame it applies volume changes (the master
// volume included), pauses effects while game time stands still, and stops sources that were
// switched off. Every sound of the scene stops with it.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class Scene;
class AudioSource;

class AudioSystem : public System {
public:
    explicit AudioSystem(Scene&) {}
    ~AudioSystem() override;

    void Add(AudioSource& s) { sources_.push_back(&s); }
    void EndFrame() override;

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace kokoro
