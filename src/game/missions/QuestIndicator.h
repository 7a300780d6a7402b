// An on-screen marker that points at a place, with its name and the distance in metres, held
// whole inside the screen, pinned to a side edge when its target is behind the camera, and moved
// the least way clear of the HUD's widgets and of the markers placed before it in the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Image;
class RectTransform;
class Text;
struct Rect;

// Sits on the main camera's object: the behind test and the distance use this object.
class QuestIndicator : public Component {
public:
    Ref<Image> img;
    Ref<Transform> target;
    Ref<Text> meter;
    Vector3 offset;
    std::vector<Ref<RectTransform>> _avoid;  // the HUD's widgets it keeps off, while they show

    void Update() override;
    static void Describe(Schema<QuestIndicator>& s);

    // Where a marker whose pixels span `box` around its point (the box's corners relative to
    // it) goes when it wants `want`: there if that keeps it whole on a W x H screen clear of
    // every rect of `taken`, else at the nearest such point (on the screen, when none is clear).
    static Vector2 ClearPlace(Vector2 want, const Rect& box, const std::vector<Rect>& taken, float W, float H);

private:
    // The meter's last text and the whole metres it was written for: the text is formatted
    // again only when either differs.
    std::string meterText_;
    int meterMetres_ = 0;
};

}  // namespace kokoro
