// A text input field: typed text within its limits, submitted with Enter.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Selectable.h"

namespace kokoro {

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

}  // namespace kokoro
