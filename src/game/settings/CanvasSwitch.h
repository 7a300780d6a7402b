// A switch that hides or shows a set of widgets.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class CanvasSwitch : public Component {
public:
    std::vector<Ref<GameObject>> _obj;

    void Enable(bool isEnable);
    static void Describe(Schema<CanvasSwitch>& s);
};

}  // namespace kokoro
