// The screen's edge warns of a startled witness the player cannot see: a marker at the edge,
// its arrow pointing toward her, for as long as she stands startled. A witness whose mark is
// in view needs none (her own mark shows over her head).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Image;
class RectTransform;
class StartledMark;

// Sits on a full-screen interface object. Each marker is an image with its arrow as the child
// image "Arrow"; the nearest witnesses off screen get them, one each.
class WitnessPointer : public Component {
public:
    std::vector<Ref<RectTransform>> _markers;
    std::vector<Ref<StartledMark>> _witnesses;  // every student's mark, gathered at start
    Ref<Transform> _player;                     // nearest witnesses first
    int shownCount = 0;                         // markers at the edge this frame

    void Start() override;
    void LateUpdate() override;

    // Where a marker `size` pixels wide stands for a point projected to `p` (pixels, y up; z its
    // distance in front of the camera) on a screen of w by h, seen through a lens of `focal`
    // pixels, and the heading its arrow points (degrees clockwise from up). In front, it is the
    // way to her on the screen; behind, the way to her seen from above the camera (down is
    // behind). False when the point is in view and needs no marker.
    static bool EdgePlace(Vector3 p, float w, float h, float focal, float size, Vector2& at, float& heading);

    static void Describe(Schema<WitnessPointer>& s);
};

}  // namespace kokoro
