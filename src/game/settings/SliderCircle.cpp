// A circular slider that hides its images while empty.
#include "game/settings/SliderCircle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Start gathers the images and the slider of its own object; LateUpdate then switches all the
// images together.
void SliderCircle::Start() {
    _image.clear();
    for (Image* image : gameObject().GetComponentsInChildren<Image>()) _image.emplace_back(image);
    _slider = GetComponent<Slider>();
}

void SliderCircle::LateUpdate() {
    // Exactly 0 counts as empty; a value of 0.01 already shows them.
    bool shown = _slider->value != 0;
    for (auto& image : _image) image->enabled = shown;
}

void SliderCircle::Describe(Schema<SliderCircle>& s) {
    s.Field("_image", &SliderCircle::_image).Field("_slider", &SliderCircle::_slider);
}

}  // namespace kokoro
