// Head-up display widgets.
#include "game/settings/Hud.h"

#include <cmath>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

bool FPS::Measure(float realDt, float& rate) {
    float r = 1.f / realDt;
    if (!std::isfinite(r) || realDt <= 0) return false;
    // A float frame time of 1/30 s gives 29.99999: its rounding must not read as a frame less.
    rate = std::trunc(r + r * 1e-5f);
    return true;
}

void FPS::Update() {
    // Real time throughout: measured in game time, the readout would wait twenty times longer
    // behind the pause panel and lag behind the change of speed.
    float dt = Time::smoothUnscaledDeltaTime();
    if (timer > 0) timer -= dt;
    else timer = refresh;
    // A frame time that gives no finite rate keeps the last reading rather than "inf FPS".
    if (timer <= 0) Measure(dt, avgFramerate);
    m_Text->text = Readout();
}

std::string FPS::Readout() const {
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", double(avgFramerate));
    std::string out = display;
    for (size_t at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + std::char_traits<char>::length(number)))
        out.replace(at, 3, number);
    return out;
}

void FPS::Describe(Schema<FPS>& s) {
    s.Field("timer", &FPS::timer)
        .Field("refresh", &FPS::refresh)
        .Field("avgFramerate", &FPS::avgFramerate)
        .Field("display", &FPS::display)
        .Field("m_Text", &FPS::m_Text);
}

void AppVersion::Start() { _text->text = Application::version(); }

void AppVersion::Describe(Schema<AppVersion>& s) { s.Field("_text", &AppVersion::_text); }

void CanvasSwitch::Enable(bool isEnable) {
    for (auto& entry : _obj) {
        // An entry with an image hides only that image, so its children stay visible.
        if (auto* image = entry->GetComponent<Image>()) image->enabled = !isEnable;
        else entry->SetActive(!isEnable);
    }
}

void CanvasSwitch::Describe(Schema<CanvasSwitch>& s) {
    s.Field("_obj", &CanvasSwitch::_obj);
    s.Op("Enable", &CanvasSwitch::Enable);
}

void Announce::Start() {
    if (_left <= 0) _card->SetActive(false);
}

void Announce::Update() {
    if (_left <= 0) return;
    _left -= Time::unscaledDeltaTime();
    if (_left <= 0) _card->SetActive(false);
}

void Announce::Show(std::string line) {
    _text->text = std::move(line);
    _card->SetActive(true);
    _left = seconds;
}

void Announce::Describe(Schema<Announce>& s) {
    s.Field("_card", &Announce::_card)
        .Field("_text", &Announce::_text)
        .Field("seconds", &Announce::seconds)
        .Field("_left", &Announce::_left);
    s.Op("Show", &Announce::Show);
}

void InteractBar::Acted(Scene& scene) {
    GameObject* go = scene.FindWithTag("InteractSlider");
    if (InteractBar* bar = go ? go->GetComponent<InteractBar>() : nullptr) bar->Acted();
}

void InteractBar::LateUpdate() {
    if (_left <= 0) return;
    // Over whatever a filling hold wrote this frame; empty again once the moment is over.
    _left -= Time::unscaledDeltaTime();
    _slider->value = _left > 0 ? 1.f : 0.f;
}

void InteractBar::Describe(Schema<InteractBar>& s) {
    s.Field("_slider", &InteractBar::_slider).Field("linger", &InteractBar::linger).Field("_left", &InteractBar::_left);
}

void SliderCircle::Start() {
    _image.clear();
    for (Image* image : gameObject().GetComponentsInChildren<Image>()) _image.emplace_back(image);
    _slider = GetComponent<Slider>();
}

void SliderCircle::LateUpdate() {
    bool shown = _slider->value != 0;
    for (auto& image : _image) image->enabled = shown;
}

void SliderCircle::Describe(Schema<SliderCircle>& s) {
    s.Field("_image", &SliderCircle::_image).Field("_slider", &SliderCircle::_slider);
}

}  // namespace kokoro
