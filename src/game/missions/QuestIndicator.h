// An on-screen marker that points at a place, with the distance in metres, held inside the
// // screen and pinned to a side edge when its target is behind the camera.
#pragma once

#include <string>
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

private:
    // The meter's last text and the whole metres it was written for: the text is formatted
    // again only when either differs.
    std::string meterText_;
    int meterMetres_ = 0;
};

}  // namespace kokoro
