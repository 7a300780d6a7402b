// The school day kept across the town door.
#include "game/state/DayKeeper.h"

#include <cmath>

#include "game/missions/Room.h"
#include "game/state/DayManager.h"
#include "game/state/DayState.h"
#include "game/students/StudentChat.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Bury.h"
#include "game/violence/Carry.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

namespace {

// Carries the school's state through Today::day while another scene is loaded. Keep records the
// dead, the listed objects, the burying spots, the weapon, the blood and the students talked to,
// naming objects by path because pointers would not outlive the scene. When the school starts
// again, Start finds that record and PutBack looks the paths up and writes the state over the
// fresh objects.
KeptPlace PlaceOf(const GameObject& go, std::string path) {
    return KeptPlace{std::move(path), go.activeSelf(), go.transform().position(), go.transform().rotation()};
}

void Place(GameObject& go, const KeptPlace& p, Vector3 shift = {}) {
    go.transform().SetPosition(p.position + shift);
    go.transform().SetRotation(p.rotation);
}
}  // namespace

void DayKeeper::Start() {
    _students.clear();
    for (GameObject* s : scene().FindGameObjectsWithTag("Studant")) _students.emplace_back(s);
    DayState& day = Today::day;
    // PutBack empties the record, so a later start without a new Keep fails this test and begins a
    // new day.
    if (day.underWay && day.school.kept) {
        PutBack();
    } else {
        // A school that starts without a day to come back to begins one.
        Today::End();
        Today::day.underWay = true;
    }
}

void DayKeeper::Keep(GameObject& door) {
    KeptSchool k;
    k.kept = true;
    k.door = door.Path();
    k.isRivalBury = _dayManager->isRivalBury;
    k.blood = BloodManager::_blood;
    k.isArmed = _weaponManager->isArmed;
    k.WeaponID = _weaponManager->WeaponID;
    for (auto& o : _kept) k.places.push_back(PlaceOf(*o, o->Path()));
    for (auto& s : _students) {
        // The living are left out and start afresh.
        if (!Ref<KillNpc>(s->GetComponent<KillNpc>())->isDead) continue;
        KeptBody body;
        body.path = s->Path();
        // A dead student whose object is inactive counts as buried.
        body.buried = !s->activeSelf();
        body.carried = Ref<Carry>(s->GetComponent<Carry>())->isCarry;
        // Entry 0 is the body itself, with an empty path; PutBack relies on that and treats the
        // rest as bones.
        body.bones.push_back(PlaceOf(*s, ""));
        // Cuts the body's path and the separator from a bone's path, leaving it relative to the
        // body, as PutBack looks it up. A body path of 10 characters gives 11.
        const size_t skip = body.path.size() + 1;
        for (Rigidbody* bone : s->GetComponentsInChildren<Rigidbody>(true))
            body.bones.push_back(PlaceOf(bone->gameObject(), bone->gameObject().Path().substr(skip)));
        k.bodies.push_back(std::move(body));
    }
    for (auto& b : _spots)
        k.spots.push_back(KeptSpot{b->gameObject().Path(), b->isHoleMade, b->isBuryComplete, b->isBuryRival});
    if (auto* chat = _player->GetComponent<StudentChat>())
        for (auto& s : chat->_talkedTo)
            if (s) k.talkedTo.push_back(s->Path());
    Today::day.school = std::move(k);
}

void DayKeeper::PutBack() {
    KeptSchool k = std::move(Today::day.school);
    Today::day.school = KeptSchool{};  // taken once: from now on this school is the day
    Scene& sc = scene();
    // A path that is not found is logged and gives null, and the callers skip that entry.
    auto find = [&](const std::string& path) -> GameObject* {
        GameObject* go = sc.Find(path);
        if (!go) Log::Warn("the day kept " + path + ", which this school does not have");
        return go;
    };

    // She stands at the door she left by, facing away from it, the camera behind her.
    Vector3 aside;
    if (GameObject* door = find(k.door)) {
        Ref<Room> room = door->GetComponent<Room>();
        Vector3 at = room->_arrival->position();
        Vector3 away = at - door->transform().position();
        // Yaw is measured from the z axis towards x: away (0, 0, 1) gives 0 degrees and (1, 0, 0)
        // gives 90.
        float yaw = std::atan2(away.x, away.z) * kRad2Deg;
        _player->transform().SetPosition(at);
        _player->transform().SetEulerAngles({0, yaw, 0});
        _freeLook->m_XAxis.Value = yaw;
        // Taken after the turn, so that it is her right as she now faces.
        aside = at + _player->transform().right() * _setDownAside;
    }

    for (const KeptPlace& p : k.places)
        if (GameObject* go = find(p.path)) {
            Place(*go, p);
            go->SetActive(p.active);
        }

    for (const KeptBody& body : k.bodies) {
        GameObject* s = find(body.path);
        if (!s || body.bones.empty()) continue;
        // Comes before the kept pose is written, so that the pose has the last word.
        Ref<KillNpc>(s->GetComponent<KillNpc>())->LieDead();
        if (body.buried) {
            // A buried body stays hidden, so its pose is not put back.
            s->SetActive(false);
            continue;
        }
        // A body she carried out lies just inside the door, falling as a dropped one does.
        Vector3 shift;
        if (body.carried) {
            Vector3 from = body.bones[0].position;
            // One shift for body and bones keeps the pose. With aside.x 5 and from.x 2, everything
            // moves 3 along x; heights stay as kept.
            shift = {aside.x - from.x, 0, aside.z - from.z};
        }
        // The body goes before its bones, since moving a parent afterwards would drag them along.
        Place(*s, body.bones[0], shift);
        for (size_t i = 1; i < body.bones.size(); ++i) {
            Ref<Transform> bone = s->transform().Find(body.bones[i].path);
            Place(bone->gameObject(), body.bones[i], shift);
        }
    }

    for (const KeptSpot& spot : k.spots) {
        GameObject* go = find(spot.path);
        if (!go) continue;
        Ref<Bury> b = go->GetComponent<Bury>();
        b->isHoleMade = spot.isHoleMade;
        b->isBuryComplete = spot.isBuryComplete;
        b->isBuryRival = spot.isBuryRival;
        b->_hole->SetActive(spot.isHoleMade && !spot.isBuryComplete);  // a filled hole stays filled
        b->_dirt->SetActive(spot.isBuryComplete);
    }
    // DayManager::Start clears this flag, so this write has to come after it.
    _dayManager->isRivalBury = k.isRivalBury;
    BloodManager::_blood = k.blood;

    // The weapon she held comes back in her hand (its floor twin stays put away, as kept).
    if (k.isArmed && k.WeaponID >= 1 && size_t(k.WeaponID) <= _weaponManager->_weaponsHand.size()) {
        _weaponManager->isArmed = true;
        _weaponManager->WeaponID = k.WeaponID;
        // WeaponID counts from 1, so weapon 1 is entry 0 of the hand list.
        _weaponManager->_weaponsHand[size_t(k.WeaponID - 1)]->SetActive(true);
    }

    if (auto* chat = _player->GetComponent<StudentChat>())
        for (const std::string& path : k.talkedTo)
            if (GameObject* s = find(path)) chat->_talkedTo.emplace_back(s);
}

void DayKeeper::Describe(Schema<DayKeeper>& s) {
    s.Field("_player", &DayKeeper::_player)
        .Field("_freeLook", &DayKeeper::_freeLook)
        .Field("_weaponManager", &DayKeeper::_weaponManager)
        .Field("_dayManager", &DayKeeper::_dayManager)
        .Field("_spots", &DayKeeper::_spots)
        .Field("_kept", &DayKeeper::_kept)
        .Field("_students", &DayKeeper::_students)
        .Field("_setDownAside", &DayKeeper::_setDownAside);
    s.Static("day", &Today::day);
}

}  // namespace kokoro
