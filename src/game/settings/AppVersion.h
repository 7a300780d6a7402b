// The version label.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

// Declares a component that writes the application's version into the text widget it refers to at
// start.
class Text;

class AppVersion : public Component {
public:
    Ref<Text> _text;

    void Start() override;
    static void Describe(Schema<AppVersion>& s);
};

}  // namespace kokoro
