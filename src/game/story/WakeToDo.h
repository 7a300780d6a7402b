// The wake-up walk's to-do list in the bedroom: "Get dressed" ticks off once she has changed at
// the wardrobe, and the walk's marker moves on from the wardrobe to the door.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class MainMenu;
class Text;

class WakeToDo : public Component {
public:
    static constexpr const char* kOpen = "\u2610 ";  // a step still to do
    static constexpr const char* kDone = "\u2611 ";  // a step done

    Ref<MainMenu> _menu;
    Ref<Text> _dress;                // the step at the wardrobe
    Ref<Text> _leave;                // the step at the door
    Ref<GameObject> _wardrobeMark;   // what the marker points at until she has dressed
    Ref<GameObject> _doorMark;       // and after
    bool isDressed = false;

    void Start() override;
    void Update() override;
    static void Describe(Schema<WakeToDo>& s);

private:
    void Show();
    std::string dressWords_, leaveWords_;  // each step's words as the scene gives them
};

}  // namespace kokoro
