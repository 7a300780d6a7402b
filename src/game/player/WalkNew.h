// Footsteps: each step plays the current clip and picks the next one a moment later.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"

namespace kokoro {

class AudioSource;

class WalkNew : public Component {
public:
    Asset<AudioClip> WalkS1, WalkS3, WalkS4, WalkS5, WalkS6, WalkS7;  // there is no clip 2
    Ref<AudioSource> WalkSound;
    int WalkInt = 1;

    void Start() override;
    void Update() override;
    void Walk();
    // The clip a WalkInt picks; null for a value outside 1..8 (the clip then stays).
    const Asset<AudioClip>* ClipFor(int walkInt) const;
    static void Describe(Schema<WalkNew>& s);

private:
    Routine Wait();
};

}  // namespace kokoro
