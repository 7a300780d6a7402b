// The on-screen mission marker.
#include "game/missions/QuestIndicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// The markers placed so far in this frame, so that each keeps off those before it.
int gPlacedFrame = -1;
std::vector<Rect> gPlaced;

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect At(const Rect& box, Vector2 p) { return {p.x + box.x, p.y + box.y, box.width, box.height}; }

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Vector2 QuestIndicator::ClearPlace(Vector2 want, const Rect& box, const std::vector<Rect>& taken, float W, float H) {
    // Whole on the screen: the point keeps the box's reach from every edge.
    float minX = -box.x, maxX = W - (box.x + box.width);
    float minY = -box.y, maxY = H - (box.y + box.height);
    auto onScreen = [&](Vector2 p) {
        return Vector2{std::clamp(p.x, minX, std::max(minX, maxX)), std::clamp(p.y, minY, std::max(minY, maxY))};
    };
    want = onScreen(want);
    // Each way out of a rect lines the box up against one of its sides; the nearest point that
    // keeps clear of all of them, on either axis or both, wins.
    std::vector<float> xs{want.x}, ys{want.y};
    for (const Rect& t : taken) {
        xs.push_back(t.x - (box.x + box.width));
        xs.push_back(t.x + t.width - box.x);
        ys.push_back(t.y - (box.y + box.height));
        ys.push_back(t.y + t.height - box.y);
    }
    Vector2 best = want;
    float bestDistance = -1;
    for (float x : xs)
        for (float y : ys) {
            Vector2 p = onScreen({x, y});
            Rect r = At(box, p);
            bool clear = true;
            for (const Rect& t : taken) clear = clear && !Overlaps(r, t);
            if (!clear) continue;
            Vector2 step = p - want;
            float d = step.x * step.x + step.y * step.y;
            if (bestDistance < 0 || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}

void QuestIndicator::Update() {
    Ref<RectTransform> rt = img->rectTransform();
    int W = Screen::width(), H = Screen::height();
    // The marker's whole footprint about its point: the disc, its name and its distance.
    Vector2 at = rt->screenPosition();
    Rect box = img->screenRect();
    Transform* label = rt->transform().Find("Label");
    Transform* own = meter->transform().parent() == &rt->transform() ? &meter->transform() : nullptr;
    for (Transform* child : {label, own})
        if (auto* r = child ? child->gameObject().GetComponent<RectTransform>() : nullptr)
            box = Union(box, r->screenRect());
    box.x -= at.x;
    box.y -= at.y;

    Vector3 aim = target->position();
    Vector3 p = Ref<Camera>(Camera::main())->WorldToScreenPoint(aim + offset);
    // Behind the camera the projection comes out mirrored: pin to the side the target is on.
    if (Vector3::Dot(aim - transform().position(), transform().forward()) < 0)
        p.x = p.x < float(W / 2) ? float(W) : 0.f;

    bool shown = target->gameObject().activeInHierarchy();
    std::vector<Rect> taken;
    if (gPlacedFrame != Time::frameCount()) {
        gPlacedFrame = Time::frameCount();
        gPlaced.clear();
    }
    if (shown) {
        for (auto& a : _avoid) {
            if (!a || !a->gameObject().activeInHierarchy()) continue;
            Widget* w = a->gameObject().GetComponent<Widget>();
            if (w && !w->isShown()) continue;
            taken.push_back(a->screenRect());
        }
        taken.insert(taken.end(), gPlaced.begin(), gPlaced.end());
    }
    Vector2 place = ClearPlace({p.x, p.y}, box, taken, float(W), float(H));
    rt->SetScreenPosition(place);
    if (shown) gPlaced.push_back(At(box, place));

    float d = Vector3::Distance(transform().position(), aim);
    int metres = int(std::trunc(d));
    if (metres != meterMetres_ || meterText_.empty() || meter->text != meterText_) {
        meterText_ = std::to_string(metres) + "m";
        meterMetres_ = metres;
        meter->text = meterText_;
    }

    img->enabled = shown;
    meter->enabled = shown;
    if (Text* name = label ? label->gameObject().GetComponent<Text>() : nullptr) name->enabled = shown;
}

void QuestIndicator::Describe(Schema<QuestIndicator>& s) {
    s.Field("img", &QuestIndicator::img)
        .Field("target", &QuestIndicator::target)
        .Field("meter", &QuestIndicator::meter)
        .Field("offset", &QuestIndicator::offset)
        .Field("_avoid", &QuestIndicator::_avoid);
}

}  // namespace kokoro
