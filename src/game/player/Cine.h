// Freezes the camera's orbit while its background object is hidden (on a phone).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FreeLookCamera;

class Cine : public Component {
public:
    Ref<FreeLookCamera> cam;
    Ref<GameObject> Background;
    bool _test = false;  // keeps it on outside a phone, in a development run only
    float XSensiInicial = 0;
    float YSensiInicial = 0;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Cine>& s);
};

}  // namespace kokoro
