// A burial spot: dig the hole without a body, then bury a carried body in it. Each takes one.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class DayManager;

class Bury : public Component {
public:
    Ref<GameObject> _hole;
    Ref<GameObject> _dirt;
    Ref<GameObject> _player;
    Ref<Transform> _distanceTransform;
    float _distance = 0;
    bool isBury = false;
    bool isBuryRival = false;
    bool isBuryComplete = false;
    bool isHoleMade = false;
    Ref<DayManager> _dayManager;
    std::vector<Ref<GameObject>> _studants;
    Ref<GameObject> _whiteFlash;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Bury>& s);

private:
    Routine WhiteFlash();
};

}  // namespace kokoro
