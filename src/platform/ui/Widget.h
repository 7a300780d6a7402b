// The base of every interface widget: something drawn on a canvas under a RectTransform that may
// take the pointer, and the kinds of widget there are.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

namespace kokoro {

// Every kind of widget, so that drawing and scripts pick a kind with one switch.
enum class WidgetKind {
    Text,
    Image,
    Button,
    Slider,
    Toggle,
    Dropdown,
    InputField,
    Joystick,
    OnScreenButton,
    Modal,
    KeyMenu
};

// Something drawn on a canvas that may take the pointer. Pointer positions are screen pixels.
class Widget : public Component {
public:
    explicit Widget(WidgetKind kind) : kind_(kind) {}
    WidgetKind kind() const { return kind_; }
    // The widget as its own kind, or null when it is another: a checked static_cast.
    template <class T>
    T* As() {
        return kind_ == T::kKind ? static_cast<T*>(this) : nullptr;
    }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Rect screenRect() const;
    // Drawn and hit this frame: enabled, on an active object, under an enabled canvas.
    virtual bool isShown() const;
    // Takes presses (and so keeps drags from turning the camera).
    virtual bool BlocksPointer() const { return false; }
    // Whether a press at this point lands on the widget: inside its rect.
    virtual bool Hits(Vector2 p) const { return screenRect().Contains(p); }
    // A press inside the rect; true keeps the pointer for the drag and release.
    virtual bool OnPointerDown(int pointer, Vector2 p) { return BlocksPointer(); }
    virtual void OnDrag(int pointer, Vector2 p) {}
    virtual void OnPointerUp(int pointer, Vector2 p, bool inside) {}
    // The widget lost the pointer without a release (hidden, scene gone).
    virtual void OnPointerCancel(int pointer) {}
    // Still fit to keep a captured pointer.
    virtual bool CanKeepPointer() const { return isShown(); }

    bool pressed() const { return pressed_; }

protected:
    bool pressed_ = false;

private:
    WidgetKind kind_;
};

}  // namespace kokoro
