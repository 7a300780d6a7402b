// The interface components, by the names scene files use.
#include "platform/ui/UiTypes.h"

#include "platform/data/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Enters each interface component type in the one shared Registry under a fixed string. The
// strings are separate from the class names, so renaming a class leaves them as they are, while
// changing a string cuts off scene files that still use the old one.
void RegisterUiTypes() {
    Registry& r = Registry::Instance();
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<Toggle>("Toggle");
    r.Register<Dropdown>("Dropdown");
    r.Register<InputField>("InputField");
    r.Register<Modal>("Modal");
    r.Register<KeyMenu>("KeyMenu");
    r.Register<OnScreenJoystick>("OnScreenJoystick");
    r.Register<OnScreenButton>("OnScreenButton");
}

}  // namespace kokoro
