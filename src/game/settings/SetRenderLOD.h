// Sets up the level of detail of scenery once, at its start.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class LODGroup;
class Renderer;

// Scenery stops being drawn once it is under 7 % of the screen's height; set up once at start.
class SetRenderLOD : public Component {
public:
    static constexpr float kTransitionHeight = 0.07f;

    Ref<LODGroup> _lod;
    std::vector<Ref<Renderer>> _render;
    bool MultiRendersInChild = false;
    int RendersNumbers = 0;

    void Start() override;
    static void Describe(Schema<SetRenderLOD>& s);
};

}  // namespace kokoro
