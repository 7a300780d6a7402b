// Where a widget sits on its canvas: the anchored-rect model. Anchors are fractions of the
// parent's rect, the pivot a fraction of this rect; positions and sizes are in canvas units,
// which the canvas scales from its reference resolution to the screen. Screen positions are
// pixels, x to the right and y up from the bottom-left corner.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace kokoro {

template <class T>
class Schema;
class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // the pivot's offset from the anchors' reference point
    Vector2 sizeDelta{100, 100};  // size minus the anchors' span

    // The rect on screen, in pixels, under the current screen size.
    Rect screenRect() const;
    // Its corners, for dumps.
    Vector2 screenMin() const { return screenRect().min(); }
    Vector2 screenMax() const { return screenRect().max(); }
    // The rect in canvas units, relative to the parent's bottom-left corner.
    Rect rect() const;
    // Puts the pivot at a screen point (pixels), keeping the anchors. A rect placed so (a marker
    // that follows the world) stays where it is put: the layout keeps only the rects it places
    // itself within the layout area.
    void SetScreenPosition(Vector2 pixels);
    Vector2 screenPosition() const;  // the pivot, in pixels
    // Put at a screen point by SetScreenPosition (a marker over the world), not by the layout.
    bool placed() const { return placed_; }
    // The canvas this rect lays out under, or nullptr when it is on none.
    Canvas* canvas() const;
    // Where this rect's canvas lays out: the screen less a banner's strip (Canvas::layoutArea).
    Rect layoutArea() const;
    // Pixels per canvas unit for this rect and what lies under it: the canvas's scale, cut down
    // for a panel that would not fit the layout area.
    float scaleFactor() const;
    // How much of the layout area a panel cut down to fit it may fill.
    static constexpr float kFitShare = 0.96f;
    // This rect's own share, for a corner card that must leave room for its neighbours in a row
    // (the objective card beside the pause button).
    float fitShare = kFitShare;
    // Rects of one canvas with the same group name (a column of the menu's buttons whose rects
    // have different parents) are fitted as one panel: cut by the same scale and moved by the
    // same step, so that they stay apart and in line. They share their anchor point.
    std::string fitGroup;

    static void Describe(Schema<RectTransform>& s);

private:
    // One layout: the rect on screen, the scale its children lay out with, and on each axis
    // whether every rect above it stretches with its parent (a rect of its own size there is
    // a panel, and is kept in the layout area; what lies on a panel moves with it).
    struct Laid {
        Rect rect;
        float scale = 1;
        bool freeX = true, freeY = true;
    };
    Rect ParentScreenRect() const;
    Laid Layout() const;
    // The same, under the canvas and in the area already found for it.
    Laid Layout(const Canvas* canvas, const Rect& area) const;
    // The nearest rect above this one, or nullptr when the canvas's screen is the parent.
    const RectTransform* ParentRect() const;
    bool placed_ = false;  // put at a screen point by SetScreenPosition
};

}  // namespace kokoro
