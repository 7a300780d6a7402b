// The anchored-rect layout, worked out from the canvas down on each call: interfaces are small
// and rects change every frame (markers follow the world), so nothing is cached.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace kokoro {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

const RectTransform* RectTransform::ParentRect() const {
    // The canvas object itself fills the screen; an object between without a rect passes its
    // parent's rect on.
    if (gameObject().GetComponent<Canvas>()) return nullptr;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.GetComponent<Canvas>() && !go.GetComponent<RectTransform>()) return nullptr;
        if (auto* rt = go.GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

void RectTransform::Layout(Rect& out, float& k) const { Layout(out, k, canvas()); }

void RectTransform::Layout(Rect& out, float& k, const Canvas* c) const {
    // Every rect between this one and the canvas lays out under that same canvas: it is found
    // once, at the top, and handed down.
    Vector2 screen = Canvas::screenSize();
    Rect full{0, 0, screen.x, screen.y};
    if (gameObject().GetComponent<Canvas>()) {
        out = full;
        k = c->currentScale();
        return;
    }
    Rect parent = full;
    if (const RectTransform* p = ParentRect()) p->Layout(parent, k, c);
    else k = c ? c->currentScale() : 1.f;

    // A panel of a fixed size that the interface size would push past the screen is cut down
    // to fit it (with what lies on it), and kept on it.
    bool fixedX = anchorMin.x == anchorMax.x, fixedY = anchorMin.y == anchorMax.y;
    float base = c ? c->BaseScaleFor(screen) : 1.f;
    float fit = k;
    if (fixedX && sizeDelta.x > 0) fit = std::min(fit, screen.x * fitShare / sizeDelta.x);
    if (fixedY && sizeDelta.y > 0) fit = std::min(fit, screen.y * fitShare / sizeDelta.y);
    bool cut = fit < k && k > base;
    if (cut) k = std::max(base, fit);

    Vector2 pmin = parent.min(), psize{parent.width, parent.height};
    Vector2 aMin = pmin + Vector2{anchorMin.x * psize.x, anchorMin.y * psize.y};
    Vector2 aMax = pmin + Vector2{anchorMax.x * psize.x, anchorMax.y * psize.y};
    Vector2 size = (aMax - aMin) + sizeDelta * k;
    Vector2 pivotAt = Lerp2(aMin, aMax, pivot) + anchoredPosition * k;
    out = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
    if (cut) {
        if (fixedX && size.x <= screen.x) out.x = std::clamp(out.x, 0.f, screen.x - size.x);
        if (fixedY && size.y <= screen.y) out.y = std::clamp(out.y, 0.f, screen.y - size.y);
    }
}

float RectTransform::scaleFactor() const {
    Rect r;
    float k = 1;
    Layout(r, k);
    return k;
}

Rect RectTransform::ParentScreenRect() const {
    const RectTransform* p = ParentRect();
    if (!p) return {0, 0, Canvas::screenSize().x, Canvas::screenSize().y};
    return p->screenRect();
}

Rect RectTransform::screenRect() const {
    Rect r;
    float k = 1;
    Layout(r, k);
    return r;
}

Rect RectTransform::rect() const {
    Rect s, p = ParentScreenRect();
    float k = 1;
    Layout(s, k);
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
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("fitShare", &RectTransform::fitShare)
        .Computed("screenMin", &RectTransform::screenMin)
        .Computed("screenMax", &RectTransform::screenMax);
}

}  // namespace kokoro
