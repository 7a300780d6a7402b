// Small head-up display widgets: the frame-rate readout, the version label, a switch that hides
// or shows a set of widgets, a circular slider that hides its images while empty, and the line
// that announces what she achieved.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;
class Image;
class Slider;

class FPS : public Component {
public:
    float timer = 0;
    float refresh = 0;
    float avgFramerate = 0;
    std::string display = "{0} FPS";
    Ref<Text> m_Text;

    void Update() override;
    // The frames drawn in a real second for a smoothed real frame time, whatever the game's speed
    // (the pause panel's slow motion and a day that stands still are drawn as fast as any);
    // false when the time does not give a finite rate (a frame time of 0).
    static bool Measure(float realDt, float& rate);
    // `display` with "{0}" replaced by the rate as a plain whole number.
    std::string Readout() const;
    static void Describe(Schema<FPS>& s);
};

class AppVersion : public Component {
public:
    Ref<Text> _text;

    void Start() override;
    static void Describe(Schema<AppVersion>& s);
};

class CanvasSwitch : public Component {
public:
    std::vector<Ref<GameObject>> _obj;

    void Enable(bool isEnable);
    static void Describe(Schema<CanvasSwitch>& s);
};

// A line across the top of the view that tells the player, for a few real seconds, what she has
// just achieved ("Mission complete: +20 ¥"); a new line takes the place of the last.
class Announce : public Component {
public:
    Ref<GameObject> _card;  // shown while a line is told
    Ref<Text> _text;
    float seconds = 3;  // how long a line stays, in real seconds (the pause panel does not stretch it)
    float _left = 0;    // real seconds until the line goes

    void Start() override;
    void Update() override;
    void Show(std::string line);
    static void Describe(Schema<Announce>& s);
};

// The fill bar under the middle of the view that answers E held at a place that acts on it. The
// letter's and the desk's holds fill it as E is held; every other hold acts at once (digging,
// burying, cleaning, the doors, the gate, Kana's chat, the bicycle, the math class) and shows it
// full while E is held there and for a moment after.
class InteractBar : public Component {
public:
    Ref<Slider> _slider;
    float linger = 0.6f;  // real seconds the full bar stays after the last frame a hold acted
    float _left = 0;

    void LateUpdate() override;
    void Acted() { _left = linger; }
    // Tells the scene's bar (the object tagged "InteractSlider") that a hold acted this frame; a
    // scene without one shows nothing.
    static void Acted(Scene& scene);
    static void Describe(Schema<InteractBar>& s);
};

class SliderCircle : public Component {
public:
    std::vector<Ref<Image>> _image;
    Ref<Slider> _slider;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<SliderCircle>& s);
};

}  // namespace kokoro
