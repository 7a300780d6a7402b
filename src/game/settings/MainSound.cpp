// The volume sliders.
#include "game/settings/MainSound.h"

#include "game/settings/GameSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Keeps two volumes in step between the stored settings, the sliders and the audio. Start loads
// the stored values into the fields, the two change operations update field and setting together,
// and Update hands the fields to the listener and the music source.
void MainSound::Start() {
    _sound = settings.Sound.Read();
    // Without notifying: the slider's binding would store its clamped value over the player's.
    if (_soundSlider) _soundSlider->SetValueWithoutNotify(_sound);
    _music = settings.Music.Read();
    if (_musicSlider) _musicSlider->SetValueWithoutNotify(_music);
}

void MainSound::Update() {
    // Written every frame, so a volume set elsewhere lasts until the next Update; change the field
    // instead.
    AudioListener::volume = _sound;
    _musicSource->volume = _music;
}

void MainSound::SoundChange(float volume) {
    _sound = volume;
    settings.Sound.Set(volume);
}

void MainSound::MusicSoundChange(float musicvolume) {
    _music = musicvolume;
    settings.Music.Set(musicvolume);
}

void MainSound::Describe(Schema<MainSound>& s) {
    s.Field("_soundSlider", &MainSound::_soundSlider)
        .Field("_sound", &MainSound::_sound)
        .Field("_musicSlider", &MainSound::_musicSlider)
        .Field("_musicSource", &MainSound::_musicSource)
        .Field("_music", &MainSound::_music);
    s.Op("SoundChange", &MainSound::SoundChange).Op("MusicSoundChange", &MainSound::MusicSoundChange);
}

}  // namespace kokoro
