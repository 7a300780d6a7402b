// Widget values, events and pointer handling. Drawing lives in UiOverlay.cpp.
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Turns presses, drags and typed text into value changes and events, and lists the widgets' fields
// for their schemas. A press sets pressed_ only on an interactable control; for a button, toggle,
// dropdown or text field the release clears it and acts if it is still inside, while a slider
// follows the pointer from the press on. The value setters limit the new value first, store it,
// and fire the event only when it differs. The open list and the keyboard focus are held by the
// scene's UiSystem, so Dropdown and InputField change them through it.
Rect Widget::screenRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

bool Widget::isShown() const {
    if (!isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    return c && c->isActiveAndEnabled();
}

// --- Text, Image ------------------------------------------------------------------------------

void Text::Describe(Schema<Text>& s) {
    // Enum ties each value to the spelling used in data; a new TextAnchor value needs its own pair
    // here before it can be named there.
    s.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAnchor::UpperLeft},
               {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},
               {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter},
               {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},
               {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}})
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("shadow", &Text::shadow);
}

void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color)
        .Enum("shape", &Image::shape,
              {{"Rect", ImageShape::Rect},
               {"Rounded", ImageShape::Rounded},
               {"Circle", ImageShape::Circle},
               {"Arrow", ImageShape::Arrow}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"None", FillMethod::None},
               {"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
        .Field("fillAmount", &Image::fillAmount)
        .Field("rotation", &Image::rotation)
        .Field("raycastTarget", &Image::raycastTarget);
}

// --- Selectable -------------------------------------------------------------------------------

bool Selectable::isSelected() const {
    const UiSystem* ui = scene().FindSystem<UiSystem>();
    // A scene without a UiSystem has no chosen control, so the answer is then false.
    return ui && ui->selected() == this;
}

// The cast is sound only for the listed kinds, whose classes derive from Selectable. A new kind of
// control must be added to the cases, or it gives null here like a label or a view.
Selectable* Selectable::Of(Widget* w) {
    if (!w) return nullptr;
    switch (w->kind()) {
        case WidgetKind::Button:
        case WidgetKind::Slider:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown:
        case WidgetKind::InputField: return static_cast<Selectable*>(w);
        default: return nullptr;
    }
}

// --- Button -----------------------------------------------------------------------------------

void Button::Press() {
    // Catches a button that was switched off between press and release, since OnPointerUp leaves
    // this check to Press.
    if (!IsInteractable()) return;
    // A button under no canvas skips the click and still runs onClick.
    if (RectTransform* rt = rectTransform(); rt && rt->canvas()) rt->canvas()->Click();
    onClick.Invoke();
}

// Returns true even when the button is disabled, so it keeps the pointer although the release will
// do nothing.
bool Button::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void Button::OnPointerUp(int, Vector2, bool inside) {
    bool was = pressed_;
    // Cleared before Press, so that the onClick handlers already see the button as released.
    pressed_ = false;
    if (was && inside) Press();
}

void Button::Describe(Schema<Button>& s) {
    // isSelected is declared in Selectable, so a plain &Button::isSelected points to a member of
    // that class; the casts give the inherited members Button's own type.
    s.Field("interactable", static_cast<bool Button::*>(&Button::interactable))
        .Computed("selected", static_cast<bool (Button::*)() const>(&Button::isSelected))
        .Field("onClick", &Button::onClick)
        .Field("color", &Button::color)
        .Field("label", &Button::label)
        .Field("labelColor", &Button::labelColor)
        .Field("fontSize", &Button::fontSize);
}

// --- Slider -----------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
    // The limits may come in either order, while std::clamp needs the lower one first: minValue 10
    // and maxValue 0 give lo 0 and hi 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged. Both infinities also become lo, so positive
    // infinity gives the low end.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    // Compared after limiting: in a range of 0 to 1 with value 1, SetValue(5) gives next 1 and
    // fires nothing.
    if (next == value) return;
    // Stored before the event, so that a handler reading the slider sees the new value.
    value = next;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0;
    // Reversed limits work because both differences change sign: minValue 10, maxValue 0 and value
    // 7 give -3 / -10 = 0.3. The value is clamped again because the plain field can be written
    // without the setters.
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Update() {
    // Done on each Update and not in the setters, so that a value written straight to the field
    // moves the fill too.
    if (Image* img = fillImage.get()) img->fillAmount = normalizedValue();
}

void Slider::SetFromPointer(Vector2 p) {
    Rect r = screenRect();
    float t = 0;
    // The share of the way along the rect, from the end where the slider starts. With x 100 and
    // width 200, a pointer at 150 gives 0.25 from left to right and 0.75 from right to left. A
    // rect without size gives 0 instead of dividing by zero.
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    }
    // A drag may run past the rect; the slider then stays at that end.
    SetNormalizedValue(std::clamp(t, 0.f, 1.f));
}

bool Slider::OnPointerDown(int, Vector2 p) {
    pressed_ = IsInteractable();
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (pressed_) SetFromPointer(p);
    return true;
}

void Slider::OnDrag(int, Vector2 p) {
    // Asked again on each drag, so a slider switched off while held stops following the pointer.
    if (pressed_ && IsInteractable()) SetFromPointer(p);
}

void Slider::Describe(Schema<Slider>& s) {
    s.Field("interactable", static_cast<bool Slider::*>(&Slider::interactable))
        .Computed("selected", static_cast<bool (Slider::*)() const>(&Slider::isSelected))
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Enum("direction", &Slider::direction,
              {{"LeftToRight", SliderDirection::LeftToRight},
               {"RightToLeft", SliderDirection::RightToLeft},
               {"BottomToTop", SliderDirection::BottomToTop},
               {"TopToBottom", SliderDirection::TopToBottom}})
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillImage", &Slider::fillImage)
        .Field("handle", &Slider::handle)
        .Field("fillColor", &Slider::fillColor)
        .Field("backgroundColor", &Slider::backgroundColor);
}

// --- Toggle -----------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
    // Setting the state it already has fires nothing, so a handler may safely repeat the same
    // state without calling itself again.
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
}

bool Toggle::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void Toggle::OnPointerUp(int, Vector2, bool inside) {
    bool was = pressed_;
    pressed_ = false;
    // Interactable is asked again because the toggle may have been switched off while held, and
    // SetIsOn makes no such check.
    if (!was || !inside || !IsInteractable()) return;
    if (RectTransform* rt = rectTransform(); rt && rt->canvas()) rt->canvas()->Click();
    SetIsOn(!isOn);
}

void Toggle::Describe(Schema<Toggle>& s) {
    s.Field("interactable", static_cast<bool Toggle::*>(&Toggle::interactable))
        .Computed("selected", static_cast<bool (Toggle::*)() const>(&Toggle::isSelected))
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("label", &Toggle::label)
        .Field("offLabel", &Toggle::offLabel)
        .Field("onColor", &Toggle::onColor)
        .Field("fontSize", &Toggle::fontSize);
}

// --- Dropdown ---------------------------------------------------------------------------------

void Dropdown::SetValueWithoutNotify(int index) {
    int n = int(options.size());
    // With 3 options, index 7 becomes 2 and -1 becomes 0. An empty list is handled apart, since
    // its upper bound of -1 would lie below the lower one.
    value = n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

void Dropdown::SetValue(int index) {
    int before = value;
    SetValueWithoutNotify(index);
    // Compared with the limited value: with 3 options and value 2, SetValue(9) stays at 2 and
    // fires nothing.
    if (value != before) onValueChanged.Invoke(value);
}

std::string Dropdown::captionText() const {
    // The value can be out of range when the options were changed after it was set, and an empty
    // list has value 0 but no option 0.
    return value >= 0 && value < int(options.size()) ? options[size_t(value)] : std::string();
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    scene().GetSystem<UiSystem>().SetOpenDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    UiSystem& ui = scene().GetSystem<UiSystem>();
    // Hiding this dropdown must not close a list that another one has open.
    if (ui.openDropdown() == this) ui.SetOpenDropdown(nullptr);
    expanded_ = false;
}

Rect Dropdown::ItemRect(int index) const {
    Rect r = screenRect();
    float h = r.height;
    float below = r.y - h * float(options.size());
    // Open downwards while the list fits in the layout area (above a banner), upwards otherwise.
    RectTransform* rt = rectTransform();
    float floor = rt ? rt->layoutArea().y : 0.f;
    // For a control at y 200 of height 40 with 3 options, below is 80. With the floor at 0 the
    // list opens down, its options at y 160, 120 and 80; with the floor at 100 it opens up, at
    // 240, 280 and 320.
    if (below >= floor) return {r.x, r.y - h * float(index + 1), r.width, h};
    return {r.x, r.y + r.height + h * float(index), r.width, h};
}

int Dropdown::ItemAt(Vector2 p) const {
    // Uses the same ItemRect as the layout, so the options are found whichever way the list opens.
    for (int i = 0; i < int(options.size()); ++i)
        if (ItemRect(i).Contains(p)) return i;
    return -1;
}

bool Dropdown::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void Dropdown::OnPointerUp(int, Vector2, bool inside) {
    bool was = pressed_;
    pressed_ = false;
    // The list opens on release, so sliding off the control before letting go leaves it closed.
    if (was && inside) Show();
}

void Dropdown::Describe(Schema<Dropdown>& s) {
    s.Field("interactable", static_cast<bool Dropdown::*>(&Dropdown::interactable))
        .Computed("selected", static_cast<bool (Dropdown::*)() const>(&Dropdown::isSelected))
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("fontSize", &Dropdown::fontSize);
}

// --- InputField -------------------------------------------------------------------------------

std::string InputField::Limit(const std::string& t) const {
    // Zero or a negative limit means no limit.
    if (characterLimit <= 0) return t;
    // Counts characters, not bytes, and never cuts one in half.
    int chars = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // Bytes after the first of a UTF-8 character have 10 as their top bits, so this holds only
        // where a character starts. With a limit of 2, the text a, é, b is the bytes 61 C3 A9 62:
        // 61 and C3 are counted, A9 is passed over, and at 62 the first three bytes are returned.
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (chars == characterLimit) return t.substr(0, i);
            ++chars;
        }
    }
    return t;
}

void InputField::SetTextWithoutNotify(const std::string& t) { text = Limit(t); }

void InputField::SetText(const std::string& t) {
    std::string next = Limit(t);
    // Typing into a full field gives the same text after Limit, and so no event.
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(text);
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    scene().GetSystem<UiSystem>().SetFocus(this);
}

void InputField::EndEdit() {
    if (!focused_) return;
    UiSystem& ui = scene().GetSystem<UiSystem>();
    // The focus is dropped only if it is still this field's, so another field keeps the keyboard.
    if (ui.focusedField() == this) ui.SetFocus(nullptr);
}

void InputField::Submit() {
    // Runs before any clearing, so that the handlers get the submitted text.
    onSubmit.Invoke(text);
    // A field that clears itself does not go through EndEdit here, so it can take the next line
    // straight away.
    if (clearOnSubmit) {
        SetText("");
        return;
    }
    // focused_ is read only now, after the onSubmit handlers, which may have moved the focus.
    if (focused_) EndEdit();
    else onEndEdit.Invoke(text);
}

bool InputField::Accepts(unsigned c) const {
    // Each character is judged alone, without its position in the text.
    if (contentType == kWholeNumber) return (c >= '0' && c <= '9') || c == '-';
    // Leaves out the control characters, such as tab and line feed, and delete (0x7f).
    return c >= 0x20 && c != 0x7f;
}

void InputField::Type(const std::string& typed) {
    std::string next = text;
    for (size_t i = 0; i < typed.size();) {
        // One UTF-8 sequence at a time, kept or dropped whole.
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        // The length comes from the top bits of the first byte: 110 means 2 bytes, 1110 means 3,
        // anything else past ASCII counts as 4. For é the first byte is C3, and C3 >> 5 is 6, so n
        // is 2.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        unsigned c = lead < 0x80 ? lead : 0x80;  // anything past ASCII is a printable character here
        if (Accepts(c)) next += typed.substr(i, n);
        i += n;
    }
    // Set once for the whole input, so the limit applies to the result and onValueChanged fires at
    // most once.
    SetText(next);
}

void InputField::Update() {
    if (!keepFocus || focused_ || !IsInteractable() || Input::paused() || Input::blocked()) return;
    UiSystem& ui = scene().GetSystem<UiSystem>();
    // Takes the keyboard only when no field has it, so that two fields with keepFocus do not pull
    // it back and forth.
    if (!ui.focusedField()) Focus();
}

bool InputField::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void InputField::OnPointerUp(int, Vector2, bool inside) {
    bool was = pressed_;
    pressed_ = false;
    if (was && inside) Focus();
}

void InputField::Describe(Schema<InputField>& s) {
    s.Field("interactable", static_cast<bool InputField::*>(&InputField::interactable))
        .Computed("selected", static_cast<bool (InputField::*)() const>(&InputField::isSelected))
        .Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("fontSize", &InputField::fontSize)
        .Field("contentType", &InputField::contentType)
        .Field("keepFocus", &InputField::keepFocus)
        .Field("clearOnSubmit", &InputField::clearOnSubmit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit);
}

// --- Modal ------------------------------------------------------------------------------------

void Modal::Close() {
    // The object is switched off here only when onClose has no handlers; otherwise hiding the view
    // is up to them.
    if (onClose.empty()) gameObject().SetActive(false);
    else onClose.Invoke();
}

bool Modal::OnPointerDown(int, Vector2 p) {
    // Both ways out return true, so the view keeps the pointer even when the press closes it.
    if (!closeOnPressOutside) return true;
    RectTransform* card = window.get();
    // Without a window set, the view's own rect counts as the card.
    if (!(card ? card->screenRect() : screenRect()).Contains(p)) Close();
    return true;
}

void Modal::Describe(Schema<Modal>& s) {
    s.Field("onClose", &Modal::onClose)
        .Field("closeOnPressOutside", &Modal::closeOnPressOutside)
        .Field("window", &Modal::window);
}

// --- KeyMenu ----------------------------------------------------------------------------------

void KeyMenu::Describe(Schema<KeyMenu>& s) { s.Field("onBack", &KeyMenu::onBack).Field("include", &KeyMenu::include); }

}  // namespace kokoro
