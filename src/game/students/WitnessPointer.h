// The warning of a startled witness, drawn over the picture so that it reads at any distance:
// a red "!" marker over her head while she is in view, its arrow pointing down at her; out of
// view, the marker stands at the screen's edge, its arrow pointing her way. It lasts as long as
// she stands startled.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class RectTransform;
class StartledMark;

// Sits on a full-screen interface object. Each marker is an image with its arrow as the child
// image "Arrow"; the nearest startled witnesses get them, one each.
class WitnessPointer : public Component {
public:
    std::vector<Ref<RectTransform>> _markers;
    std::vector<Ref<StartledMark>> _witnesses;  // every student's, gathered at start
    Ref<Transform> _player;                     // nearest witnesses first
    float topInset = 0;     // canvas units kept clear at the top (the HUD's cards)
    float bottomInset = 0;  // and at the bottom (the key hint)
    int shownCount = 0;                         // markers shown this frame

    void Start() override;
    void LateUpdate() override;

    // A marker `size` pixels wide for a point projected to `p` (pixels, y up; z its distance in
    // front of the camera) on a screen of w by h seen through a lens of `focal` pixels, kept
    // `top` pixels below the top and `bottom` above the bottom: where it stands and the heading its arrow points (degrees
    // clockwise from up). In view, over the point, pointing down at it; out of view, at the
    // edge on the way to her: on the screen in front, seen from above the camera behind it
    // (down is behind). Returns whether the point is out of view.
    static bool Place(Vector3 p, float w, float h, float focal, float size, float top, float bottom, Vector2& at,
                      float& heading);

    static void Describe(Schema<WitnessPointer>& s);
};

}  // namespace kokoro
