// The anchored-rect layout, worked out from the canvas down on each call: interfaces are small
// and rects change every frame (markers follow the world), so nothing is cached.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/ui/Canvas.h"

namespace kokoro {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

float RectTransform::scaleFactor() const {
    Canvas* c = canvas();
    return c ? c->currentScale() : 1.f;
}

Rect RectTransform::ParentScreenRect() const {
    // The canvas object itself fills the screen; an object between without a rect passes its
    // parent's rect on.
    if (gameObject().GetComponent<Canvas>()) return {0, 0, Canvas::screenSize().x, Canvas::screenSize().y};
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.GetComponent<Canvas>() && !go.GetComponent<RectTransform>())
            return {0, 0, Canvas::screenSize().x, Canvas::screenSize().y};
        if (auto* rt = go.GetComponent<RectTransform>()) return rt->screenRect();
    }
    return {0, 0, Canvas::screenSize().x, Canvas::screenSize().y};
}

Rect RectTransform::screenRect() const {
    if (gameObject().GetComponent<Canvas>()) return {0, 0, Canvas::screenSize().x, Canvas::screenSize().y};
    Rect parent = ParentScreenRect();
    float k = scaleFactor();
    Vector2 pmin = parent.min(), psize{parent.width, parent.height};
    Vector2 aMin = pmin + Vector2{anchorMin.x * psize.x, anchorMin.y * psize.y};
    Vector2 aMax = pmin + Vector2{anchorMax.x * psize.x, anchorMax.y * psize.y};
    Vector2 size = (aMax - aMin) + sizeDelta * k;
    Vector2 pivotAt = Lerp2(aMin, aMax, pivot) + anchoredPosition * k;
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    Rect s = screenRect(), p = ParentScreenRect();
    float k = scaleFactor();
    return {(s.x - p.x) / k, (s.y - p.y) / k, s.width / k, s.height / k};
}

Vector2 RectTransform::screenPosition() const {
    Rect r = screenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    Vector2 delta = pixels - screenPosition();
    float k = scaleFactor();
    anchoredPosition = anchoredPosition + delta * (1.f / k);
}

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace kokoro
