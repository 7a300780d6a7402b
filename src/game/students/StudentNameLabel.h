// Floats the name of the student the player faces, within her probe's reach, over her head.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

// Floats the name of the student the player faces, within her probe's reach, over that
// student's head. Sits on an object with a PromptLabel.
class StudentNameLabel : public Component {
public:
    float height = 2.1f;  // above the student's feet
    Ref<GameObject> _player;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<StudentNameLabel>& s);
};

}  // namespace kokoro
