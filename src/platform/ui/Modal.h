// A view over the rest of the screen that takes presses that miss what lies on it, closed by the
// back key.
#pragma once

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Widget.h"

namespace kokoro {

// A view over the rest of the screen (a settings page, the pause card, a dialog), on the object
// that shows and hides it. While it shows, a press that misses what lies on the view lands on it
// and goes no further, so nothing behind the view stays live; and the back key (Escape, the
// gamepad's Start) closes it: through its onClose bindings when it has some (the operation that
// closes the view properly), otherwise by hiding its object. The front-most view closes first,
// one a press. It draws nothing.
class Modal : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Modal;
    Modal() : Widget(kKind) {}
    Event onClose;
    // A small window over the screen (the name, the credits): a press outside its rect closes it
    // too. The window is `window` when set (a card on a view that shades the whole screen), else
    // the view's own rect.
    bool closeOnPressOutside = false;
    Ref<RectTransform> window;

    bool BlocksPointer() const override { return true; }
    bool Hits(Vector2) const override { return true; }
    bool OnPointerDown(int pointer, Vector2 p) override;
    void Close();
    static void Describe(Schema<Modal>& s);
};

}  // namespace kokoro
