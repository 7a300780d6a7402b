// Markers that point at places: an on-screen marker with the distance in metres, held inside the
// screen and pinned to a side edge when its target is behind the camera; and a look-at point
// that standing students and teachers near it turn to face.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Image;
class Text;

// Sits on the main camera's object: the behind test and the distance use this object.
class QuestIndicator : public Component {
public:
    Ref<Image> img;
    Ref<Transform> target;
    Ref<Text> meter;
    Vector3 offset;

    void Update() override;
    static void Describe(Schema<QuestIndicator>& s);
};

class PontosLookAt : public Component {
public:
    Ref<Transform> _target;
    std::vector<Ref<GameObject>> _studant;
    std::vector<Ref<GameObject>> _teachers;

    void Start() override;
    void Update() override;
    static void Describe(Schema<PontosLookAt>& s);
};

}  // namespace kokoro
