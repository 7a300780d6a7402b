// Blood left by kills: up to three marks, one more shown for each kill since the last cleaning.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class BloodManager : public Component {
public:
    // Kills since the last cleaning, game-wide.
    static inline int _blood = 0;
    int _bloodCheck = 0;
    std::vector<Ref<GameObject>> _projects;

    void Start() override { _blood = 0; }
    void Update() override;
    static void Describe(Schema<BloodManager>& s);
};

}  // namespace kokoro
