// A look-at point that standing students and teachers near it turn to face.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class PontosLookAt : public Component {
public:
    Ref<Transform> _target;
    std::vector<Ref<GameObject>> _studant;
    std::vector<Ref<GameObject>> _teachers;
    // How near the point, in metres, a student or teacher turns to it.
    static constexpr float kNear = 2;

    void Start() override;
    void Update() override;
    static void Describe(Schema<PontosLookAt>& s);
};

}  // namespace kokoro
