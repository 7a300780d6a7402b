// An image on the interface: a rect, a rounded rect, a circle or an arrow, filled in part or whole.
#pragma once

#include "platform/data/Registry.h"
#include "platform/ui/Widget.h"

namespace kokoro {

// Arrow: a pointer's head filling the rect, pointing up, turned by the image's rotation.
enum class ImageShape { Rect = 0, Rounded = 1, Circle = 2, Arrow = 3 };
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Image;
    Image() : Widget(kKind) {}
    Color color = Color::white();
    ImageShape shape = ImageShape::Rounded;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, for the fill methods
    float rotation = 0;    // degrees clockwise on screen, about the rect's centre (the Arrow shape)
    bool raycastTarget = true;

    bool BlocksPointer() const override { return raycastTarget && color.a > 0; }
    static void Describe(Schema<Image>& s);
};

}  // namespace kokoro
