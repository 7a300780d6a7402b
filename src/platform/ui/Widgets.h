// Every interface widget at once, for code that works with several: labels, images, buttons,
// sliders, toggles, dropdowns, text input fields, views and key menus. Values set in code fire
// the change event as players expect from an interface toolkit: the value setters of Slider,
// Toggle, Dropdown and InputField fire it when the value changes; the *WithoutNotify setters
// and the plain fields (what a scene file sets) do not.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyMenu.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
