// A dropdown's list and choice.
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Keeps the choice within the options and opens or closes the list through the scene's UiSystem,
// which holds the open dropdown. A press and release inside the caption ends in Show, while
// ItemRect places each row and ItemAt finds the row under a point from those same rectangles. With
// no options the value is 0 and Show does nothing.
void Dropdown::SetValueWithoutNotify(int index) {
    int n = int(options.size());
    value = n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

void Dropdown::SetValue(int index) {
    int before = value;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and value 2, SetValue(9) stays at 2 and notifies
    // nobody.
    if (value != before) onValueChanged.Invoke(value);
}

std::string Dropdown::captionText() const {
    // Checked again because value and options are set directly too, so the index may lie outside
    // the list.
    return value >= 0 && value < int(options.size()) ? options[size_t(value)] : std::string();
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    scene().GetSystem<UiSystem>().SetOpenDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    UiSystem& ui = scene().GetSystem<UiSystem>();
    // Clears the system's entry only if it is this one, so hiding this list leaves another
    // dropdown's open.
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
    // y grows upwards. With r.y = 100, h = 40, three options and a floor of 0, below is -20, so
    // the list opens upwards and row 0 starts at 140.
    if (below >= floor) return {r.x, r.y - h * float(index + 1), r.width, h};
    return {r.x, r.y + r.height + h * float(index), r.width, h};
}

int Dropdown::ItemAt(Vector2 p) const {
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

}  // namespace kokoro
