// The opening cutscene at the school gate: Akira introduces himself to Sakura, Harumi takes
// him away, Sakura makes up her mind. One fixed script of lines, gestures, turns and two walks;
// it ends, or the skip button ends it, by loading the school.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class FirstCutscene : public Component {
public:
    Ref<GameObject> _player;
    Ref<GameObject> _senpai;
    Ref<GameObject> _rival;
    std::vector<Ref<Transform>> _senpaiMoveTo;
    std::vector<Ref<Transform>> _rivalMoveTo;
    Ref<Text> _text;
    int _step = 0;  // the script's step now running, 0 to 17, for a look from outside

    void Start() override;
    void Update() override;
    void SkipButton();

    static void Describe(Schema<FirstCutscene>& s);

private:
    Routine Script();
};

}  // namespace kokoro
