// The head aim that follows the player while she is close.
#include "game/students/Interest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace kokoro {

// Finds the player by tag once, then compares her distance every frame to switch the head-aim
// object. isAim remembers that it was switched on here, so it is switched off just once; exactly
// Distance away counts as outside.
void Interest::Start() { _player = scene().FindWithTag("Player"); }

void Interest::Update() {
    if (Vector3::Distance(transform().position(), _player->transform().position()) < Distance) {
        isAim = true;
        _headAim->SetActive(true);
    } else if (isAim) {
        _headAim->SetActive(false);
        isAim = false;
    }
}

void Interest::Describe(Schema<Interest>& s) {
    s.Field("_headAim", &Interest::_headAim)
        .Field("_player", &Interest::_player)
        .Field("Distance", &Interest::Distance)
        .Field("isAim", &Interest::isAim);
}

}  // namespace kokoro
