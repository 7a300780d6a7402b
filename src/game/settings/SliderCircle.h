// A circular slider that hides its images while empty.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Image;
class Slider;

class SliderCircle : public Component {
public:
    std::vector<Ref<Image>> _image;
    Ref<Slider> _slider;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<SliderCircle>& s);
};

}  // namespace kokoro
