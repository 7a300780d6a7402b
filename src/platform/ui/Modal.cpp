// A view's closing and the presses it takes.
#include "platform/ui/Modal.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Closes a view through its onClose bindings or, with none, by deactivating its object; bindings
// therefore have to hide it themselves. Presses are always taken, and one outside the window, or
// the view's own rect without one, closes it if closeOnPressOutside is set.
void Modal::Close() {
    if (onClose.empty()) gameObject().SetActive(false);
    else onClose.Invoke();
}

bool Modal::OnPointerDown(int, Vector2 p) {
    if (!closeOnPressOutside) return true;
    RectTransform* card = window.get();
    if (!(card ? card->screenRect() : screenRect()).Contains(p)) Close();
    return true;
}

void Modal::Describe(Schema<Modal>& s) {
    s.Field("onClose", &Modal::onClose)
        .Field("closeOnPressOutside", &Modal::closeOnPressOutside)
        .Field("window", &Modal::window);
}

}  // namespace kokoro
