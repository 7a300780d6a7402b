// A text field's typing, editing and submitting.
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Keeps a field's text within its limit and turns keys and presses into edits. Typed text is
// filtered by Accepts, then goes through SetText, which cuts it with Limit and fires the change
// event only if something changed. Focus is held by UiSystem: Focus and EndEdit ask it for the
// change instead of setting focused_ here. Submit fires onSubmit before it clears the text or ends
// the edit, so listeners get the full entry.
std::string InputField::Limit(const std::string& t) const {
    if (characterLimit <= 0) return t;
    // Counts characters, not bytes, and never cuts one in half.
    int chars = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // UTF-8 continuation bytes are 10xxxxxx, so only the other bytes start a character. With a
        // limit of 2, "aéb" (4 bytes) stops at index 3, where b would be the third character, and
        // returns the 3 bytes of "aé".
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
    // Compared after the cut, so typing into a full field changes nothing and fires no event.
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
    // Focus is dropped only while this field still holds it, so ending this edit cannot take the
    // keyboard from another field.
    if (ui.focusedField() == this) ui.SetFocus(nullptr);
}

void InputField::Submit() {
    onSubmit.Invoke(text);
    if (clearOnSubmit) {
        SetText("");
        return;
    }
    // EndEdit returns at once on an unfocused field, so for one submitted without focus onEndEdit
    // is fired directly.
    if (focused_) EndEdit();
    else onEndEdit.Invoke(text);
}

bool InputField::Accepts(unsigned c) const {
    if (contentType == kWholeNumber) return (c >= '0' && c <= '9') || c == '-';
    return c >= 0x20 && c != 0x7f;
}

void InputField::Type(const std::string& typed) {
    std::string next = text;
    for (size_t i = 0; i < typed.size();) {
        // One UTF-8 sequence at a time, kept or dropped whole.
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        // As 0x80, a non-ASCII character passes for any text and fails for a whole number.
        unsigned c = lead < 0x80 ? lead : 0x80;  // anything past ASCII is a printable character here
        if (Accepts(c)) next += typed.substr(i, n);
        i += n;
    }
    // One call for the whole batch, so onValueChanged fires at most once however many characters
    // came in.
    SetText(next);
}

void InputField::Update() {
    if (!keepFocus || focused_ || !IsInteractable() || Input::paused() || Input::blocked()) return;
    UiSystem& ui = scene().GetSystem<UiSystem>();
    if (!ui.focusedField()) Focus();
}

bool InputField::OnPointerDown(int, Vector2) {
    // The press is taken even when the field is not interactable, but then the release does not
    // focus it.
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

}  // namespace kokoro
