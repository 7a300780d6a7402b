// A desk: E held at it fills the desk's own progress and leaves the letter there; it also seats
// // the student whose route stops at it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Slider;

class DeskNPC : public Component {
public:
    std::vector<Ref<GameObject>> _studants;
    Ref<Slider> _slider;
    Ref<Transform> _player;
    Ref<GameObject> _letterLeave;
    Ref<GameObject> _letraE;
    Vector3 _inicialLetra;
    bool isSit = false;
    bool isLetter = false;
    float _time = 0;
    float speed = 1;

    void Start() override;
    void Update() override;
    static void Describe(Schema<DeskNPC>& s);

private:
    std::vector<Ref<GameObject>> _mayStop;  // the students with a route point at this desk

    void Seat();
    void LeaveLetter();
    Vector3 Spot() const;
};

}  // namespace kokoro
