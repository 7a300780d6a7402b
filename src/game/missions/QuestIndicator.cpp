// The on-screen mission marker.
#include "game/missions/QuestIndicator.h"

#include <cmath>
#include <string>

#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void QuestIndicator::Update() {
    // The margin is a third of the marker's size, so a pinned marker shows a little off-screen.
    Rect r = img->screenRect();
    int W = Screen::width(), H = Screen::height();
    float minX = r.width / 3, maxX = float(W) - minX;
    float minY = r.height / 3, maxY = float(H) - minY;

    Vector3 aim = target->position();
    Vector3 p = Ref<Camera>(Camera::main())->WorldToScreenPoint(aim + offset);
    // Behind the camera the projection comes out mirrored: pin to the side the target is on.
    if (Vector3::Dot(aim - transform().position(), transform().forward()) < 0) p.x = p.x < float(W / 2) ? maxX : minX;
    if (p.x < minX) p.x = minX;
    else if (p.x > maxX) p.x = maxX;
    if (p.y < minY) p.y = minY;
    else if (p.y > maxY) p.y = maxY;
    Ref<RectTransform>(img->rectTransform())->SetScreenPosition({p.x, p.y});

    float d = Vector3::Distance(transform().position(), aim);
    int metres = int(std::trunc(d));
    if (metres != meterMetres_ || meterText_.empty() || meter->text != meterText_) {
        meterText_ = std::to_string(metres) + "m";
        meterMetres_ = metres;
        meter->text = meterText_;
    }

    bool shown = target->gameObject().activeInHierarchy();
    img->enabled = shown;
    meter->enabled = shown;
}

void QuestIndicator::Describe(Schema<QuestIndicator>& s) {
    s.Field("img", &QuestIndicator::img)
        .Field("target", &QuestIndicator::target)
        .Field("meter", &QuestIndicator::meter)
        .Field("offset", &QuestIndicator::offset);
}

}  // namespace kokoro
