// Whether the player holds a weapon: the prompts near floor weapons, taking one with E, the
// armed animation layer, and dropping with Q or when she picks up a body.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class WeaponManager : public Component {
public:
    std::vector<Ref<GameObject>> _weaponsFloor;
    std::vector<Ref<GameObject>> _weaponsHand;
    Ref<GameObject> _handDrop;
    std::vector<Ref<GameObject>> _letra;
    std::vector<Ref<GameObject>> _effect;
    float _distance = 1;
    float _time = 1;
    int WeaponID = 0;
    bool isArmed = false;
    bool isTutorial = false;

    void Start() override { _time = 1; }
    void Update() override;
    static void Describe(Schema<WeaponManager>& s);

private:
    void Drop();
    // The prompt and the take of floor weapon `index` (weapon number index + 1).
    void Offer(size_t index);
};

}  // namespace kokoro
