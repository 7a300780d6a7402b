// Edge markers toward startled witnesses off screen.
#include "game/students/WitnessPointer.h"

#include <algorithm>
#include <cmath>

#include "game/students/StartledMark.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

bool WitnessPointer::EdgePlace(Vector3 p, float w, float h, float focal, float size, Vector2& at, float& heading) {
    const bool inFront = p.z > 0;
    if (inFront && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) return false;
    const float cx = w * 0.5f, cy = h * 0.5f;
    float dx = p.x - cx, dy = p.y - cy;
    // Behind the camera the projection comes out mirrored through the centre, x over the
    // distance: undone, (dx, -focal) is (her side, her distance behind) as seen from above.
    if (!inFront) dx = cx - p.x, dy = -std::max(1.f, focal);
    if (std::fabs(dx) < 1e-3f && std::fabs(dy) < 1e-3f) dx = 0, dy = -1;
    // Out along the line from the centre until the marker stands one size in from the edge,
    // room for the arrow on its rim.
    const float halfW = std::max(0.f, cx - size), halfH = std::max(0.f, cy - size);
    float t = std::min(std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : 1e30f);
    at = {cx + dx * t, cy + dy * t};
    heading = std::atan2(dx, dy) * 180.f / 3.14159265f;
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
    struct Off {
        float distance;
        Vector2 at;
        float heading;
    };
    std::vector<Off> off;
    Camera* cam = Camera::main();
    const float w = float(Screen::width()), h = float(Screen::height());
    const float size = _markers.empty() ? 0.f : Ref<RectTransform>(_markers[0])->screenRect().width;
    if (cam) {
        const float focal = h * 0.5f / std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.f);
        for (auto& m : _witnesses) {
            if (!m->gameObject().activeInHierarchy() || !m->Startled()) continue;
            Vector3 point = m->MarkPoint();
            Off o{};
            if (!EdgePlace(cam->WorldToScreenPoint(point), w, h, focal, size, o.at, o.heading)) continue;
            o.distance = _player ? Vector3::Distance(_player->position(), point) : 0.f;
            off.push_back(o);
        }
    }
    std::stable_sort(off.begin(), off.end(), [](const Off& a, const Off& b) { return a.distance < b.distance; });
    shownCount = int(std::min(off.size(), _markers.size()));
    for (size_t i = 0; i < _markers.size(); ++i) {
        RectTransform& marker = *_markers[i];
        const bool shown = i < off.size();
        if (marker.gameObject().activeSelf() != shown) marker.gameObject().SetActive(shown);
        if (!shown) continue;
        marker.SetScreenPosition(off[i].at);
        if (Transform* arrow = marker.transform().Find("Arrow")) {
            Ref<Image> img = arrow->gameObject().GetComponent<Image>();
            img->rotation = off[i].heading;
            // The arrow rides on the marker's rim, on the side she is.
            float rad = off[i].heading * 3.14159265f / 180.f, reach = size * 0.62f;
            Ref<RectTransform>(arrow->gameObject().GetComponent<RectTransform>())
                ->SetScreenPosition({off[i].at.x + std::sin(rad) * reach, off[i].at.y + std::cos(rad) * reach});
        }
    }
}

void WitnessPointer::Describe(Schema<WitnessPointer>& s) {
    s.Field("_markers", &WitnessPointer::_markers)
        .Field("_witnesses", &WitnessPointer::_witnesses)
        .Field("_player", &WitnessPointer::_player)
        .Field("shownCount", &WitnessPointer::shownCount);
}

}  // namespace kokoro
