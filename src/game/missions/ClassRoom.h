// The math class: E held in the classroom's volume opens the class screen, the player answers
// one-digit problems against a running time bar, right answers add time and a point, wrong ones
// take them away, and the class ends when the bar is empty.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Slider;
class Text;

class ClassRoom : public Component {
public:
    bool isClass = false;
    Ref<GameObject> _aulaImage;
    Ref<GameObject> _player;
    Ref<Text> _firstNumberText;
    Ref<Text> _secondNumberText;
    Ref<Text> _operator;
    Ref<Text> _recordText;
    Ref<Slider> _timeSlider;
    float _time = 1;
    float speedTime = 1;
    int Result = 0;
    int Record = 0;

    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    void StartClass();
    void MathClass();
    void CheckResult(std::string ResultNumber);
    void NumberRight();
    void NumberError();
    void FinishClass();

    static void Describe(Schema<ClassRoom>& s);

private:
    // E still held from the hold that opened the last class: one hold is one class.
    bool _heldSinceStart = false;
};

}  // namespace kokoro
