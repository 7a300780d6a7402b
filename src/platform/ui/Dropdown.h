// A dropdown: a caption that opens a list of options and fires its change event on a new choice.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Selectable.h"

namespace kokoro {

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

}  // namespace kokoro
