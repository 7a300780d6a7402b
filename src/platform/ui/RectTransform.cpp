// The anchored-rect layout, worked out from the canvas down on each call: interfaces are small
// and rects change every frame (markers follow the world), so nothing is cached.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <span>
#include <vector>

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

namespace {
// One axis of a rect of its own size at the scale k: from anchor + lo·k to anchor + hi·k.
struct Span {
    bool fixed = false;
    float anchor = 0, lo = 0, hi = 0;
};
struct Spans {
    Span x, y;
};
Span SpanOf(float aMin, float aMax, float parentMin, float parentSize, float pos, float pivot, float size) {
    if (aMin != aMax) return {};
    float lo = pos - pivot * size;
    return {true, parentMin + aMin * parentSize, lo, lo + size};
}
// The largest scale, up to k, at which the spans fit in `room` pixels; k when nothing is fixed
// on the axis or nothing could make it fit (a panel wider than the screen at any scale is left).
float FitScale(std::span<const Span* const> spans, float room, float k) {
    float minA = 0, maxA = 0, minLo = 0, maxHi = 0;
    bool any = false;
    for (const Span* s : spans) {
        if (!s->fixed) continue;
        minA = any ? std::min(minA, s->anchor) : s->anchor;
        maxA = any ? std::max(maxA, s->anchor) : s->anchor;
        minLo = any ? std::min(minLo, s->lo) : s->lo;
        maxHi = any ? std::max(maxHi, s->hi) : s->hi;
        any = true;
    }
    if (!any || maxHi <= minLo) return k;
    float fit = (room - (maxA - minA)) / (maxHi - minLo);
    return fit > 0 ? std::min(fit, k) : k;
}
// How far the spans at the scale k must move to lie within [from, from + extent]; 0 when they do,
// or when they are larger than it.
float StepInto(std::span<const Span* const> spans, float k, float from, float extent) {
    float lo = 0, hi = 0;
    bool any = false;
    for (const Span* s : spans) {
        if (!s->fixed) continue;
        lo = any ? std::min(lo, s->anchor + s->lo * k) : s->anchor + s->lo * k;
        hi = any ? std::max(hi, s->anchor + s->hi * k) : s->anchor + s->hi * k;
        any = true;
    }
    if (!any || hi - lo > extent + 1e-3f) return 0;
    if (lo < from) return from - lo;
    if (hi > from + extent) return from + extent - hi;
    return 0;
}
void Collect(const Transform& t, bool root, const std::string& group, std::vector<const RectTransform*>& out) {
    const GameObject& go = t.gameObject();
    if (!root && go.GetComponent<Canvas>()) return;  // a nested canvas fits its own
    if (auto* rt = go.GetComponent<RectTransform>(); rt && rt->fitGroup == group) out.push_back(rt);
    for (const Transform* child : t.children()) Collect(*child, false, group, out);
}
}  // namespace

RectTransform::Laid RectTransform::Layout() const {
    // Every rect between this one and the canvas lays out under that same canvas, in the same
    // area: both are found once, at the top, and handed down.
    const Canvas* c = canvas();
    Vector2 screen = Canvas::screenSize();
    return Layout(c, c ? c->layoutArea() : Rect{0, 0, screen.x, screen.y});
}

RectTransform::Laid RectTransform::Layout(const Canvas* c, const Rect& area) const {
    Laid out;
    if (gameObject().GetComponent<Canvas>()) {
        out.rect = area;
        out.scale = c->currentScale();
        return out;
    }
    Rect parent = area;
    float k = c ? c->currentScale() : 1.f;
    if (const RectTransform* p = ParentRect()) {
        Laid above = p->Layout(c, area);
        parent = above.rect;
        k = above.scale;
        // A canvas's own rect is its whole area, whatever its anchors say.
        bool fills = p->gameObject().GetComponent<Canvas>() != nullptr;
        out.freeX = above.freeX && (fills || p->anchorMin.x != p->anchorMax.x);
        out.freeY = above.freeY && (fills || p->anchorMin.y != p->anchorMax.y);
    }

    // A panel of its own size (or a group of them) that would not fit the layout area is cut
    // down to fit it, with what lies on it; a panel that reaches past the area is moved into it.
    auto spansOf = [](const RectTransform& r, const Rect& in) {
        return Spans{
            SpanOf(r.anchorMin.x, r.anchorMax.x, in.x, in.width, r.anchoredPosition.x, r.pivot.x, r.sizeDelta.x),
            SpanOf(r.anchorMin.y, r.anchorMax.y, in.y, in.height, r.anchoredPosition.y, r.pivot.y, r.sizeDelta.y)};
    };
    Spans own = spansOf(*this, parent);
    std::vector<Spans> members;
    if (!fitGroup.empty() && c) {
        std::vector<const RectTransform*> group;
        Collect(c->transform(), true, fitGroup, group);
        for (const RectTransform* m : group) {
            if (m == this) {
                members.push_back(own);
                continue;
            }
            const RectTransform* mp = m->ParentRect();
            members.push_back(spansOf(*m, mp ? mp->Layout(c, area).rect : area));
        }
    }
    // Alone, a rect is its own group (and nothing is allocated for it).
    const Span* ownX[] = {&own.x};
    const Span* ownY[] = {&own.y};
    std::vector<const Span*> groupX, groupY;
    for (const Spans& m : members) {
        groupX.push_back(&m.x);
        groupY.push_back(&m.y);
    }
    std::span<const Span* const> xs = members.empty() ? std::span<const Span* const>(ownX) : groupX;
    std::span<const Span* const> ys = members.empty() ? std::span<const Span* const>(ownY) : groupY;
    k = std::min(FitScale(xs, area.width * fitShare, k), FitScale(ys, area.height * fitShare, k));

    Vector2 pmin = parent.min(), psize{parent.width, parent.height};
    Vector2 aMin = pmin + Vector2{anchorMin.x * psize.x, anchorMin.y * psize.y};
    Vector2 aMax = pmin + Vector2{anchorMax.x * psize.x, anchorMax.y * psize.y};
    Vector2 size = (aMax - aMin) + sizeDelta * k;
    Vector2 pivotAt = Lerp2(aMin, aMax, pivot) + anchoredPosition * k;
    out.rect = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
    out.scale = k;
    if (!placed_) {
        if (out.freeX) out.rect.x += StepInto(xs, k, area.x, area.width);
        if (out.freeY) out.rect.y += StepInto(ys, k, area.y, area.height);
    }
    return out;
}

Rect RectTransform::layoutArea() const {
    const Canvas* c = canvas();
    Vector2 screen = Canvas::screenSize();
    return c ? c->layoutArea() : Rect{0, 0, screen.x, screen.y};
}

float RectTransform::scaleFactor() const { return Layout().scale; }

Rect RectTransform::ParentScreenRect() const {
    const RectTransform* p = ParentRect();
    if (!p) return layoutArea();
    return p->screenRect();
}

Rect RectTransform::screenRect() const { return Layout().rect; }

Rect RectTransform::rect() const {
    Rect p = ParentScreenRect();
    Laid l = Layout();
    const Rect& s = l.rect;
    float k = l.scale;
    return {(s.x - p.x) / k, (s.y - p.y) / k, s.width / k, s.height / k};
}

Vector2 RectTransform::screenPosition() const {
    Rect r = screenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    placed_ = true;
    Laid l = Layout();
    Vector2 at{l.rect.x + pivot.x * l.rect.width, l.rect.y + pivot.y * l.rect.height};
    anchoredPosition = anchoredPosition + (pixels - at) * (1.f / l.scale);
}

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("fitShare", &RectTransform::fitShare)
        .Field("fitGroup", &RectTransform::fitGroup)
        .Computed("screenMin", &RectTransform::screenMin)
        .Computed("screenMax", &RectTransform::screenMax);
}

}  // namespace kokoro
