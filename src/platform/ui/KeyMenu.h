// A panel of choices worked by the keys and a gamepad while it shows.
#pragma once

#include <vector>

#include "platform/data/Registry.h"
#include "platform/ui/Widget.h"

namespace kokoro {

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
