// The widgets' common ground: where a widget is and whether it shows.
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyMenu.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Works out where a widget is and whether it shows, both from the RectTransform on its own object.
// Nothing is stored: each call looks the RectTransform up again, so a change to the layout or the
// canvas counts from the next call. Widget::Hits tests a press against this rect, and
// CanKeepPointer falls back on isShown. Without a RectTransform the rect is a default Rect.
Rect Widget::screenRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

bool Widget::isShown() const {
    if (!isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    // A missing RectTransform or canvas ends as null here, so the return below gives false instead
    // of following a null pointer.
    Canvas* c = rt ? rt->canvas() : nullptr;
    return c && c->isActiveAndEnabled();
}

// --- Text, Image ------------------------------------------------------------------------------

// --- Selectable -------------------------------------------------------------------------------

// --- Button -----------------------------------------------------------------------------------

// --- Slider -----------------------------------------------------------------------------------

// --- Toggle -----------------------------------------------------------------------------------

// --- Dropdown ---------------------------------------------------------------------------------

// --- InputField -------------------------------------------------------------------------------

// --- Modal ------------------------------------------------------------------------------------

// --- KeyMenu ----------------------------------------------------------------------------------

}  // namespace kokoro
