// The pause panel's mission line where the giver is not (the town).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

// The pause panel's mission line where the giver is not (the town): read from the stored
// progress when the scene starts, as the giver left it.
class CurrentMission : public Component {
public:
    Ref<Text> _text;

    void Start() override;
    static void Describe(Schema<CurrentMission>& s);
};

}  // namespace kokoro
