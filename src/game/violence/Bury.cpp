// Burying bodies.
#include "game/violence/Bury.h"

#include "game/settings/InteractBar.h"
#include "game/state/DayManager.h"
#include "game/state/GameManager.h"
#include "game/violence/Carry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace kokoro {

// Takes a burial spot through two steps, each triggered by E held nearer than _distance. With no
// body carried, E opens the hole; with a body carried and the hole open, E swaps the hole for the
// mound, and isBuryComplete then shuts both steps off. The body is found by asking each listed
// student's Carry whether she is held, and burying the rival is passed on to the day manager.
void Bury::Start() {
    isBury = isBuryRival = isBuryComplete = isHoleMade = false;
    _studants.clear();
    // Taken before any kill: students retagged "Dead" later stay on the list.
    for (GameObject* s : scene().FindGameObjectsWithTag("Studant")) _studants.emplace_back(s);
    _whiteFlash->SetActive(false);
}

Routine Bury::WhiteFlash() {
    _whiteFlash->SetActive(true);
    co_await WaitForSeconds{1};
    _whiteFlash->SetActive(false);
}

void Bury::Update() {
    float d = Vector3::Distance(_distanceTransform->position(), _player->transform().position());
    if (d < _distance && !isBuryComplete && ButtonLayer::GetKey(KeyCode::E)) {
        if (isBury && isHoleMade) {
            InteractBar::Acted(scene());
            StartRoutine(WhiteFlash());
            // The rival is looked for before the loop below, because BuryBody clears the isCarry
            // that this test reads.
            for (auto& s : _studants)
                if (Ref<Carry>(s->GetComponent<Carry>())->isCarry && s->name == "Rival1") isBuryRival = true;
            if (isBuryRival) _dayManager->isRivalBury = true;
            // The mound fills the hole: nothing is left open where a body went in.
            _dirt->SetActive(true);
            _hole->SetActive(false);
            isBuryComplete = true;
            for (auto& s : _studants) {
                Ref<Carry> carry = s->GetComponent<Carry>();
                if (!carry->isCarry) continue;
                // BuryBody settles the body at once, without the 0.2 s wait of a drop, so it is
                // done before the object is deactivated. Carry does not touch GameManager::isCarry
                // here, so it is cleared alongside.
                carry->Ragdoll(true);
                carry->BuryBody();
                GameManager::isCarry = false;
                s->SetActive(false);
            }
        } else if (!isBury && !isHoleMade) {
            InteractBar::Acted(scene());
            StartRoutine(WhiteFlash());
            _hole->SetActive(true);
            isHoleMade = true;
        }
    }
    // Copied last, so the branches above act on the carry state left by the previous Update.
    isBury = GameManager::isCarry;
}

void Bury::Describe(Schema<Bury>& s) {
    s.Field("_hole", &Bury::_hole)
        .Field("_dirt", &Bury::_dirt)
        .Field("_player", &Bury::_player)
        .Field("_distanceTransform", &Bury::_distanceTransform)
        .Field("_distance", &Bury::_distance)
        .Field("isBury", &Bury::isBury)
        .Field("isBuryRival", &Bury::isBuryRival)
        .Field("isBuryComplete", &Bury::isBuryComplete)
        .Field("isHoleMade", &Bury::isHoleMade)
        .Field("_dayManager", &Bury::_dayManager)
        .Field("_studants", &Bury::_studants)
        .Field("_whiteFlash", &Bury::_whiteFlash);
}

}  // namespace kokoro
