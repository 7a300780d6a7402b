// The cutscene's camera.
#include "game/story/CutsceneCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Points the camera at whoever the dialogue text names. ShotFor turns the current line into a
// target transform and records the choice in _shot; Start jumps to that target, and LateUpdate
// then eases towards it every frame.
Transform& CutsceneCamera::ShotFor(const std::string& line) {
    _shot = -1;
    // The first matching prefix wins, and an entry without a partner in the other list is ignored.
    for (size_t i = 0; i < Speakers.size() && i < Shots.size(); ++i)
        if (!Speakers[i].empty() && line.rfind(Speakers[i], 0) == 0) {
            _shot = int(i);
            return *Shots[i];
        }
    return *_wide;
}

void CutsceneCamera::Start() {
    Transform& shot = ShotFor(_text->text);
    transform().SetPosition(shot.position());
    transform().SetRotation(shot.rotation());
}

void CutsceneCamera::LateUpdate() {
    Transform& shot = ShotFor(_text->text);
    // The exponential makes easing independent of frame rate: at ease 2.5, a 0.1 s frame covers
    // about 22% of the remaining way.
    float k = 1.f - std::exp(-ease * Time::deltaTime());
    transform().SetPosition(Vector3::Lerp(transform().position(), shot.position(), k));
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), shot.rotation(), k));
}

void CutsceneCamera::Describe(Schema<CutsceneCamera>& s) {
    s.Field("_text", &CutsceneCamera::_text)
        .Field("Speakers", &CutsceneCamera::Speakers)
        .Field("Shots", &CutsceneCamera::Shots)
        .Field("_wide", &CutsceneCamera::_wide)
        .Field("ease", &CutsceneCamera::ease)
        .Field("_shot", &CutsceneCamera::_shot);
}

}  // namespace kokoro
