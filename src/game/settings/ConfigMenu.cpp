// Graphics and sound settings.
#include "game/settings/ConfigMenu.h"

#include <string>

#include "game/settings/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

ConfigMenu::~ConfigMenu() { Leave(); }

void ConfigMenu::OnDestroy() { Leave(); }

void ConfigMenu::Leave() {
    if (resolutionListener_) settings.Resolution.changed.Disconnect(resolutionListener_);
    if (shadowsListener_) settings.Shadows.changed.Disconnect(shadowsListener_);
    resolutionListener_ = shadowsListener_ = 0;
}

void ConfigMenu::Start() {
    Resolution native = Screen::currentResolution();
    ScreenWidth = native.width;
    ScreenHeight = native.height;
    std::string label = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "(Native)";
    if (int(Resolution_drop->options.size()) <= kNativeIndex) Resolution_drop->options.resize(kNativeIndex + 1);
    Resolution_drop->options[kNativeIndex] = label;

    // Shown without notifying: the change binding would store the (clamped) index, and a stored
    // value the dropdown cannot show must stay as it is.
    Resolution_drop->SetValueWithoutNotify(settings.Resolution.Read());

    int shadows = settings.Shadows.Read();
    if (shadows == 1) _shadowsToggle->SetIsOnWithoutNotify(true);
    else if (shadows == 0) _shadowsToggle->SetIsOnWithoutNotify(false);

    ApplyResolution();
    ApplyShadows();
    if (!resolutionListener_) resolutionListener_ = settings.Resolution.changed.Connect([this] { ApplyResolution(); });
    if (!shadowsListener_) shadowsListener_ = settings.Shadows.changed.Connect([this] { ApplyShadows(); });
}

bool ConfigMenu::SizeOf(int index, ScreenSize& out) const {
    if (index >= 0 && index < kNativeIndex) {
        out = kResolutions[index];
        return true;
    }
    if (index == kNativeIndex) {
        out = {ScreenWidth, ScreenHeight};
        return true;
    }
    return false;
}

void ConfigMenu::ApplyResolution() {
    if (!isActiveAndEnabled()) return;
    ScreenSize size;
    if (settings.Resolution.Has() && SizeOf(settings.Resolution.Stored(), size))
        Screen::SetResolution(size.width, size.height, true);
}

void ConfigMenu::ApplyShadows() {
    if (!isActiveAndEnabled()) return;
    int shadows = settings.Shadows.Has() ? settings.Shadows.Stored() : -1;
    if (shadows == 0 || shadows == 1) _shadow = shadows == 1;
}

void ConfigMenu::ChangeRes() {
    res = Resolution_drop->value;
    settings.Resolution.Set(res);
}

void ConfigMenu::OpenConfig(bool open) { _configMenu->SetActive(open); }

void ConfigMenu::ChangeShadows() {
    bool on = _shadowsToggle->isOn;
    settings.Shadows.Set(on ? 1 : 0);
    _shadow = on;
}

void ConfigMenu::Describe(Schema<ConfigMenu>& s) {
    s.Field("_configMenu", &ConfigMenu::_configMenu)
        .Field("Resolution_drop", &ConfigMenu::Resolution_drop)
        .Field("_shadowsToggle", &ConfigMenu::_shadowsToggle)
        .Field("ScreenWidth", &ConfigMenu::ScreenWidth)
        .Field("ScreenHeight", &ConfigMenu::ScreenHeight)
        .Field("res", &ConfigMenu::res);
    s.Op("ChangeRes", &ConfigMenu::ChangeRes)
        .Op("OpenConfig", &ConfigMenu::OpenConfig)
        .Op("ChangeShadows", &ConfigMenu::ChangeShadows);
    s.Static("_shadow", &ConfigMenu::_shadow);
}

void ConfigPortable::Start() { _inicialShadows = _light->shadowStrength; }

void ConfigPortable::Update() {
    _shadows = ConfigMenu::_shadow;
    _light->shadowStrength = _shadows ? _inicialShadows : 0.f;
}

void ConfigPortable::Describe(Schema<ConfigPortable>& s) {
    s.Field("_shadows", &ConfigPortable::_shadows)
        .Field("_light", &ConfigPortable::_light)
        .Field("_inicialShadows", &ConfigPortable::_inicialShadows);
}

void MainSound::Start() {
    _sound = settings.Sound.Read();
    // Without notifying: the slider's binding would store its clamped value over the player's.
    if (_soundSlider) _soundSlider->SetValueWithoutNotify(_sound);
    _music = settings.Music.Read();
    if (_musicSlider) _musicSlider->SetValueWithoutNotify(_music);
}

void MainSound::Update() {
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

namespace {
std::vector<Renderer*> Raw(const std::vector<Ref<Renderer>>& refs) {
    std::vector<Renderer*> out;
    for (auto& r : refs) out.push_back(r.get());
    return out;
}
std::vector<Ref<Renderer>> RenderersOn(const GameObject& go) {
    std::vector<Ref<Renderer>> out;
    for (Renderer* r : go.GetComponents<Renderer>()) out.emplace_back(r);
    return out;
}
LODGroup& GroupOn(GameObject& go) {
    if (auto* g = go.GetComponent<LODGroup>()) return *g;
    return go.AddComponent<LODGroup>();
}
}  // namespace

void SetRenderLOD::Start() {
    if (!MultiRendersInChild) {
        _lod = &GroupOn(gameObject());
        _render = RenderersOn(gameObject());
        _lod->SetLODs({LOD(kTransitionHeight, Raw(_render))});
        return;
    }
    std::vector<Renderer*> found = gameObject().GetComponentsInChildren<Renderer>();
    RendersNumbers = int(found.size());
    for (Renderer* r : found) {
        _lod = &GroupOn(r->gameObject());
        _render = RenderersOn(r->gameObject());
        _lod->SetLODs({LOD(kTransitionHeight, Raw(_render))});
        _lod->size = 1;
    }
}

void SetRenderLOD::Describe(Schema<SetRenderLOD>& s) {
    s.Field("_lod", &SetRenderLOD::_lod)
        .Field("_render", &SetRenderLOD::_render)
        .Field("MultiRendersInChild", &SetRenderLOD::MultiRendersInChild)
        .Field("RendersNumbers", &SetRenderLOD::RendersNumbers);
}

}  // namespace kokoro
