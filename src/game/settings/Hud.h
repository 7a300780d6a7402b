// Small head-up display widgets: the frame-rate readout, the version label, a switch that hides
// or shows a set of widgets, and a circular slider that hides its images while empty.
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

class SliderCircle : public Component {
public:
    std::vector<Ref<Image>> _image;
    Ref<Slider> _slider;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<SliderCircle>& s);
};

}  // namespace kokoro
