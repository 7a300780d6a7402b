// The master and music volume sliders; the volumes reach the mixer every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Slider;
class AudioSource;

// The master and music volume sliders; the volumes reach the mixer every frame.
class MainSound : public Component {
public:
    Ref<Slider> _soundSlider;  // may be absent
    float _sound = 1;
    Ref<Slider> _musicSlider;  // may be absent
    Ref<AudioSource> _musicSource;
    float _music = 0.6f;

    void Start() override;
    void Update() override;
    void SoundChange(float volume);
    void MusicSoundChange(float musicvolume);
    static void Describe(Schema<MainSound>& s);
};

}  // namespace kokoro
