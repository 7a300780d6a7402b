// The love letter: E held at a letter fills a progress bar and the player takes it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Slider;

class Carta : public Component {
public:
    std::vector<Ref<GameObject>> _cartas;  // each one's first child is its reach prompt
    Ref<GameObject> _player;
    Ref<Slider> _slider;
    float _time = 0;
    float speed = 1;
    bool isInteract = false;
    bool isTaked = false;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Carta>& s);

private:
    void Take();
};

}  // namespace kokoro
