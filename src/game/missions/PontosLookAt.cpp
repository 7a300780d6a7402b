// The look-at point.
#include "game/missions/PontosLookAt.h"

#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"

namespace kokoro {

void PontosLookAt::Start() {
    _studant.clear();
    for (GameObject* go : scene().FindGameObjectsWithTag("Studant")) _studant.emplace_back(go);
    _teachers.clear();
    for (GameObject* go : scene().FindGameObjectsWithTag("Teacher")) _teachers.emplace_back(go);
}

void PontosLookAt::Update() {
    Vector3 aim = _target->position();
    // Only a student near the point is looked at further: most of the school is far from it.
    // Squared distances against 2 m squared give the same answers without a root per student.
    constexpr float kNear2 = kNear * kNear;
    for (auto& s : _studant) {
        if (!((s->transform().position() - aim).sqrMagnitude() < kNear2)) continue;
        Ref<NPC> npc = s->GetComponent<NPC>();
        Ref<Talk> talk = s->GetComponent<Talk>();
        Ref<NavMeshAgent> agent = s->GetComponent<NavMeshAgent>();
        if (!npc->isAway && !talk->isTalking && agent->velocity().magnitude() <= 0.9f) s->transform().LookAt(aim);
    }
    for (auto& t : _teachers) {
        Ref<NavMeshAgent> agent = t->GetComponent<NavMeshAgent>();
        if ((t->transform().position() - aim).sqrMagnitude() < kNear2 && agent->velocity().magnitude() <= 0.9f)
            t->transform().LookAt(aim);
    }
}

void PontosLookAt::Describe(Schema<PontosLookAt>& s) {
    s.Field("_target", &PontosLookAt::_target)
        .Field("_studant", &PontosLookAt::_studant)
        .Field("_teachers", &PontosLookAt::_teachers);
}

}  // namespace kokoro
