// The line that announces what she achieved.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

// A line across the top of the view that tells the player, for a few real seconds, what she has
// just achieved ("Mission complete: +20 ¥"); a new line takes the place of the last.
class Announce : public Component {
public:
    Ref<GameObject> _card;  // shown while a line is told
    Ref<Text> _text;
    float seconds = 3;  // how long a line stays, in real seconds (the pause panel does not stretch it)
    float _left = 0;    // real seconds until the line goes

    void Start() override;
    void Update() override;
    void Show(std::string line);
    static void Describe(Schema<Announce>& s);
};

}  // namespace kokoro
