// Leaving the letter on a desk, and seating the student whose route stops there.
#include "game/missions/DeskNPC.h"

#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void DeskNPC::Start() {
    _studants.clear();
    for (GameObject* go : scene().FindGameObjectsWithTag("Studant")) _studants.emplace_back(go);
    // Routes and desks stand still, so the students who can ever stop here are known now: a
    // desk looks at those few each frame, not at the whole school.
    _mayStop.clear();
    Vector3 desk = transform().position();
    for (auto& s : _studants) {
        NPC* npc = s->GetComponent<NPC>();
        if (!npc) continue;
        for (auto& p : npc->_movePosition)
            if (p && (p->position() - desk).sqrMagnitude() < 1) {
                _mayStop.push_back(s);
                break;
            }
    }
    GameObject* slider = scene().FindWithTag("InteractSlider");
    _slider = slider ? slider->GetComponent<Slider>() : nullptr;
    GameObject* player = scene().FindWithTag("Player");
    _player = player ? &player->transform() : nullptr;
    _letterLeave = scene().FindWithTag("LetterLeave");
    _inicialLetra = _letraE->transform().position();
    _time = 0;
    speed = 1;
}

Vector3 DeskNPC::Spot() const {
    Ref<Transform> spot = transform().GetChild(0);
    return spot->position();
}

void DeskNPC::Update() {
    _time = Mathf::Clamp01(_time);
    Seat();

    Vector3 prompt = Spot() + Vector3{0, 0.5f, 0};
    if (Vector3::Distance(transform().position(), _player->position()) < 1 && !isLetter && GameManager::_letter) {
        _letraE->transform().SetPosition(prompt);
        if (ButtonLayer::GetKey(KeyCode::E)) {
            _time += speed * Time::deltaTime();
            _slider->value = _time;
            if (_time >= 1) LeaveLetter();
        } else if (_time >= 0) {
            _time -= speed * Time::deltaTime();
            _slider->value = _time;
        }
    } else if ((_letraE->transform().position() - prompt).sqrMagnitude() < 1e-10f) {
        // Several desks may share one marker: only the desk it stands at sends it back.
        _letraE->transform().SetPosition(_inicialLetra);
    }
}

void DeskNPC::Seat() {
    if (isSit) return;  // a desk seats one student, and nobody else once she sits
    Vector3 desk = transform().position();
    // Within a metre compared squared: the same answers without a root per student.
    for (auto& s : _mayStop) {
        if ((desk - s->transform().position()).sqrMagnitude() >= 1) continue;
        Ref<NPC> npc = s->GetComponent<NPC>();
        // A student at the end of her route is at her last point, and may sit there.
        int n = int(npc->_movePosition.size());
        if (n == 0) continue;
        int index = npc->_move < n ? npc->_move : n - 1;
        if (index < 0) continue;
        if ((npc->_movePosition[size_t(index)]->position() - desk).sqrMagnitude() >= 1) continue;
        NavMeshAgent* agent = s->GetComponent<NavMeshAgent>();
        if (!agent || isSit) continue;
        if (agent->velocity().magnitude() != 0) continue;
        if (npc->isReact || npc->isPlayerFollow || npc->isAway) continue;

        Vector3 spot = Spot();
        float y = s->transform().position().y;
        Vector3 seat{spot.x, y, spot.z + 0.15f};
        s->transform().SetPosition(seat);
        agent->SetDestination(seat);
        s->transform().LookAt(Vector3{spot.x, y, spot.z - 0.2f});
        Ref<Animator>(s->GetComponent<Animator>())->SetBool("Sit", true);
        isSit = true;
    }
}

void DeskNPC::LeaveLetter() {
    GameManager::_letter = false;
    _letterLeave->transform().SetPosition(Spot());
    isLetter = true;
    _letraE->transform().SetPosition(_inicialLetra);
    GameManager::isLeavedLetter = true;
}

void DeskNPC::Describe(Schema<DeskNPC>& s) {
    s.Field("_studants", &DeskNPC::_studants)
        .Field("_slider", &DeskNPC::_slider)
        .Field("_player", &DeskNPC::_player)
        .Field("_letterLeave", &DeskNPC::_letterLeave)
        .Field("_letraE", &DeskNPC::_letraE)
        .Field("_inicialLetra", &DeskNPC::_inicialLetra)
        .Field("isSit", &DeskNPC::isSit)
        .Field("isLetter", &DeskNPC::isLetter)
        .Field("_time", &DeskNPC::_time)
        .Field("speed", &DeskNPC::speed);
}

}  // namespace kokoro
