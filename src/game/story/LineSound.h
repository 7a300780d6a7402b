// A soft note each time a new line of dialogue comes up, from the audio source beside it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class LineSound : public Component {
public:
    Ref<Text> _text;  // the dialogue line

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<LineSound>& s);

private:
    std::string shown_;
};

}  // namespace kokoro
