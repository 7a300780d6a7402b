// The conversation marker above a student.
#include "game/students/Talk.h"

#include "game/player/LookAt.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace kokoro {

void SetMarkerShown(GameObject& marker, bool shown) {
    Ref<Renderer> drawn = marker.GetComponent<Renderer>();
    const bool was = drawn->enabled;
    drawn->enabled = shown;
    // A hidden marker stops turning to the camera; shown again, it faces it from this frame on.
    if (shown && !was)
        if (auto* look = marker.GetComponent<LookAt>()) look->FaceTarget();
}

void Talk::LetraAc() { SetMarkerShown(*_letraE, true); }
void Talk::LetraDe() { SetMarkerShown(*_letraE, false); }

void Talk::Describe(Schema<Talk>& s) {
    s.Field("_letraE", &Talk::_letraE)
        .Field("isTalking", &Talk::isTalking)
        .Field("_hi", &Talk::_hi)
        .Field("_com", &Talk::_com)
        .Field("_time", &Talk::_time)
        .Field("_followPlayer", &Talk::_followPlayer)
        .Field("_timeWait", &Talk::_timeWait);
    s.Op("LetraAc", &Talk::LetraAc).Op("LetraDe", &Talk::LetraDe);
}

}  // namespace kokoro
