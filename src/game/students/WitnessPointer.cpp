// The startled witnesses' markers.
#include "game/students/WitnessPointer.h"

#include <algorithm>
#include <cmath>

#include "game/students/StartledMark.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// The arrow rides on the marker's rim, this many marker widths from its centre.
constexpr float kArrowReach = 0.62f;
}  // namespace

bool WitnessPointer::Place(Vector3 p, float w, float h, float focal, float size, float top, float bottom,
                           Vector2& at, float& heading) {
    // A marker and its arrow stay whole on the screen: its centre one size in from each edge.
    const float minX = size, maxX = std::max(minX, w - size);
    const float minY = size + bottom, maxY = std::max(minY, h - size - top);
    const bool inFront = p.z > 0;
    if (inFront && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) {
        // Over her head, the arrow's tip on the point.
        at = {std::clamp(p.x, minX, maxX), std::clamp(p.y + size * (kArrowReach + 0.25f), minY, maxY)};
        heading = 180;
        return false;
    }
    const float cx = w * 0.5f, cy = h * 0.5f;
    float dx = p.x - cx, dy = p.y - cy;
    // Behind the camera the projection comes out mirrored through the centre, x over the
    // distance: undone, (dx, -focal) is (her side, her distance behind) as seen from above.
    if (!inFront) dx = cx - p.x, dy = -std::max(1.f, focal);
    if (std::fabs(dx) < 1e-3f && std::fabs(dy) < 1e-3f) dx = 0, dy = -1;
    // Out along the line from the centre until the marker meets the edge.
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (maxX - cx) / dx);
    if (dx < -1e-6f) t = std::min(t, (minX - cx) / dx);
    if (dy > 1e-6f) t = std::min(t, (maxY - cy) / dy);
    if (dy < -1e-6f) t = std::min(t, (minY - cy) / dy);
    t = std::max(0.f, t);
    at = {std::clamp(cx + dx * t, minX, maxX), std::clamp(cy + dy * t, minY, maxY)};
    heading = std::atan2(dx, dy) * kRad2Deg;
    return true;
}

void WitnessPointer::Start() {
    _witnesses.clear();
    for (const auto& go : scene().objects())
        if (StartledMark* m = go->GetComponent<StartledMark>()) _witnesses.emplace_back(m);
    if (!_player)
        if (GameObject* p = scene().FindWithTag("Player")) _player = &p->transform();
}

void WitnessPointer::LateUpdate() {
    struct Shown {
        float distance;
        Vector2 at;
        float heading;
    };
    std::vector<Shown> shown;
    Camera* cam = Camera::main();
    const float w = float(Screen::width()), h = float(Screen::height());
    float size = 0, top = 0, bottom = 0;
    if (!_markers.empty()) {
        RectTransform& first = *_markers[0];
        size = first.screenRect().width;
        top = topInset * first.scaleFactor();
        bottom = bottomInset * first.scaleFactor();
    }
    if (cam) {
        const float focal = h * 0.5f / std::tan(cam->fieldOfView * 0.5f / kRad2Deg);
        for (auto& m : _witnesses) {
            if (!m->gameObject().activeInHierarchy() || !m->Startled()) continue;
            Vector3 point = m->MarkPoint();
            Shown s{};
            Place(cam->WorldToScreenPoint(point), w, h, focal, size, top, bottom, s.at, s.heading);
            s.distance = _player ? Vector3::Distance(_player->position(), point) : 0.f;
            shown.push_back(s);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.distance < b.distance; });
    shownCount = int(std::min(shown.size(), _markers.size()));
    for (size_t i = 0; i < _markers.size(); ++i) {
        RectTransform& marker = *_markers[i];
        const bool on = i < shown.size();
        if (marker.gameObject().activeSelf() != on) marker.gameObject().SetActive(on);
        if (!on) continue;
        const Shown& s = shown[i];
        marker.SetScreenPosition(s.at);
        if (Transform* arrow = marker.transform().Find("Arrow")) {
            Ref<Image> img = arrow->gameObject().GetComponent<Image>();
            img->rotation = s.heading;
            float rad = s.heading / kRad2Deg, reach = size * kArrowReach;
            Ref<RectTransform>(img->rectTransform())
                ->SetScreenPosition({s.at.x + std::sin(rad) * reach, s.at.y + std::cos(rad) * reach});
        }
    }
}

void WitnessPointer::Describe(Schema<WitnessPointer>& s) {
    s.Field("_markers", &WitnessPointer::_markers)
        .Field("_witnesses", &WitnessPointer::_witnesses)
        .Field("_player", &WitnessPointer::_player)
        .Field("topInset", &WitnessPointer::topInset)
        .Field("bottomInset", &WitnessPointer::bottomInset)
        .Field("shownCount", &WitnessPointer::shownCount);
}

}  // namespace kokoro
