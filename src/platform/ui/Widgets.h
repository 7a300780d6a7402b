// The interface widgets: labels, images, buttons, sliders, toggles, dropdowns and text input
// fields. Each sits on an object with a RectTransform under a Canvas. Values set in code fire
// the change event as players expect from an interface toolkit: the value setters of Slider,
// Toggle, Dropdown and InputField fire it when the value changes; the *WithoutNotify setters
// and the plain fields (what a scene file sets) do not.
#pragma once

#include <string>
#include <vector>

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

// A control with an interactable switch; non-interactable ones are drawn dimmed and take
// presses without acting, so a press on them never turns the camera either. One control of the
// menu in front is the chosen one, which the keys and a gamepad use (UiSystem).
class Selectable : public Widget {
public:
    using Widget::Widget;
    bool interactable = true;
    bool BlocksPointer() const override { return true; }
    bool IsInteractable() const { return interactable && isShown(); }
    // The control the keys are on now (shown in dumps as "selected").
    bool isSelected() const;
    // Every kind of control, or null for another widget.
    static Selectable* Of(Widget* w);
};

class Button : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Button;
    Button() : Selectable(kKind) {}
    Event onClick;
    Color color{1.f, 1.f, 1.f, 0.92f};  // the panel; alpha 0 for an invisible hit area
    std::string label;                  // optional caption, centred
    Color labelColor{0.25f, 0.2f, 0.3f, 1};
    float fontSize = 30;

    // What a tap does: the click's bindings, if the button can be used now.
    void Press();

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Button>& s);
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Slider;
    Slider() : Selectable(kKind) {}
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event onValueChanged;  // fires with the new value (float)
    // Optional: an image that shows the filled part; its fillAmount follows the value, and
    // the slider then draws only its knob (or nothing, without a knob).
    Ref<Image> fillImage;
    bool handle = true;  // draw a knob
    Color fillColor{1.f, 0.56f, 0.69f, 1};
    Color backgroundColor{0.15f, 0.13f, 0.2f, 0.55f};

    // The value as shown: clamped to the range and rounded when whole numbers are asked for.
    float Clamp(float v) const;
    void SetValue(float v);  // fires onValueChanged when the shown value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Update() override;  // keeps fillImage in line with the value
    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnDrag(int pointer, Vector2 p) override;
    void OnPointerUp(int, Vector2, bool) override { pressed_ = false; }
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Slider>& s);

private:
    void SetFromPointer(Vector2 p);
};

class Toggle : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Toggle;
    Toggle() : Selectable(kKind) {}
    bool isOn = true;
    Event onValueChanged;  // fires with the new state (bool)
    std::string label;     // optional caption, right of the switch
    std::string offLabel;  // the caption while off, for a switch that names its state ("On" / "Off")
    Color onColor{1.f, 0.56f, 0.69f, 1};
    float fontSize = 28;

    void SetIsOn(bool on);  // fires onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    // The caption drawn now: `offLabel` while off when it is given, else `label`.
    const std::string& caption() const { return !isOn && !offLabel.empty() ? offLabel : label; }

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Toggle>& s);
};

class Dropdown : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Dropdown;
    Dropdown() : Selectable(kKind) {}
    std::vector<std::string> options;
    int value = 0;
    Event onValueChanged;  // fires with the new index (int)
    float fontSize = 28;

    // Selects an option; out-of-range indices are clamped. Fires when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The caption is drawn from options[value] every frame, so this only exists for game code
    // written against toolkits that need it.
    void RefreshShownValue() {}
    std::string captionText() const;

    // Opens the list; the scene's UI keeps one list open at a time, and its next press
    // chooses an option or closes it.
    bool expanded() const { return expanded_; }
    void Show();
    void Hide();
    // The open list: one rect per option, below the dropdown (above it when the screen ends).
    Rect ItemRect(int index) const;
    int ItemAt(Vector2 p) const;  // -1 when outside the list

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Dropdown>& s);

private:
    friend class UiSystem;
    bool expanded_ = false;
};

class InputField : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::InputField;
    InputField() : Selectable(kKind) {}
    std::string text;
    std::string placeholder = "Type here...";
    int characterLimit = 0;  // 0: no limit (in characters, not bytes)
    float fontSize = 28;
    // What typing may put in: kAnyText, or kWholeNumber (digits and a minus sign), so that a key
    // still held from before the field took the keyboard cannot fill it with letters.
    static constexpr int kAnyText = 0, kWholeNumber = 1;
    int contentType = kAnyText;
    // Takes the keyboard whenever it is shown and no other field has it (not while the game is
    // paused or a card covers it), so that typing goes straight in.
    bool keepFocus = false;
    // Enter empties the field and leaves it focused for the next entry instead of ending the edit.
    bool clearOnSubmit = false;
    Event onValueChanged;  // fires with the text while it changes (string)
    Event onEndEdit;       // fires with the text when editing ends (string)
    Event onSubmit;        // fires with the text when the player confirms it with Enter (string)

    // Sets the text (cut to the limit); fires onValueChanged when it changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    // Editing: focus begins it; EndEdit fires onEndEdit once per edit.
    // The scene's UI keeps one field focused at a time and ends the edit of a field that is
    // hidden or made non-interactable.
    bool isFocused() const { return focused_; }
    void Focus();
    void EndEdit();
    // Enter: onSubmit, then either the field empties and keeps the keyboard (clearOnSubmit) or
    // the edit ends as a confirmed one.
    void Submit();
    // Keys typed while focused: what the content type accepts is added, within the limit.
    void Type(const std::string& typed);
    bool Accepts(unsigned codepoint) const;
    void Update() override;

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    bool CanKeepPointer() const override { return IsInteractable(); }
    static void Describe(Schema<InputField>& s);

private:
    friend class UiSystem;
    std::string Limit(const std::string& t) const;
    bool focused_ = false;
};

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

// A panel of choices that the keys and a gamepad work while it shows (the main menu, a chat, the
// end of the day), as they work a view: the arrows, Tab, the D-pad or the left stick choose among
// its shown controls and Enter or A uses the chosen one, while the game's own keys do not act
// behind it. Unlike a view it leaves presses around it alone. The back key (Escape, the gamepad's
// B) runs its onBack bindings (leaving a chat) when it has some, and otherwise passes on to the
// game. It draws nothing.
class KeyMenu : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::KeyMenu;
    KeyMenu() : Widget(kKind) {}
    Event onBack;
    // Controls elsewhere on the canvas that belong to this menu too (the main menu's Settings).
    std::vector<Ref<GameObject>> include;
    static void Describe(Schema<KeyMenu>& s);
};

}  // namespace kokoro
