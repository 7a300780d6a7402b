// The dialogue box of a cutscene, shown only while a line is up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Image;
class Text;

// The dialogue box shows only while a line is up: through the long silent walk before the first
// words, and between lines that clear it, there is no empty box on the screen.
class LineBacking : public Component {
public:
    Ref<Text> _text;
    Ref<Image> _panel;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    static void Describe(Schema<LineBacking>& s);
};

}  // namespace kokoro
