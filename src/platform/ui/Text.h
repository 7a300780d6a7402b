// A label on the interface.
#pragma once

#include <string>

#include "platform/data/Registry.h"
#include "platform/ui/Widget.h"

namespace kokoro {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Text;
    Text() : Widget(kKind) {}
    std::string text;
    Color color = Color::white();
    float fontSize = 28;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    bool shadow = true;  // a soft drop shadow, so that labels read over the 3D picture

    static void Describe(Schema<Text>& s);
};

}  // namespace kokoro
