// Conversations with students.
#include "game/students/StudentChat.h"

#include <algorithm>

#include "game/player/PlayerController.h"
#include "game/player/PlayerRaycast.h"
#include "game/state/GameManager.h"
#include "game/state/Statics.h"
#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// The object the player's probe ray meets, if any.
GameObject* FacedObject(GameObject& player) {
    Ref<PlayerRaycast> probe = player.GetComponent<PlayerRaycast>();
    RaycastHit hit;
    // The ray starts at the probe's origin but follows the player's own forward direction; its
    // length and layer come from the probe.
    if (!Physics::Raycast(probe->_rayOrigin->position(), player.transform().forward(), probe->Distance,
                          probe->_studentLayer, hit))
        return nullptr;
    return hit.gameObject;
}

std::string StudentDisplayName(const GameObject& student) {
    if (student.name == "Rival1") return "Harumi";
    if (student.name == "Senpai") return "Akira";
    return student.name;
}

// Has two modes. While a conversation is open it only checks whether that must end, and returns
// before any prompt or key is handled. Otherwise it finds a target, updates the prompt and opens
// on E.
void StudentChat::Update() {
    if (_student) {
        // She leaves the conversation when she can no longer hold it: killed, alarmed, gone.
        GameObject& s = *_student;
        KillNpc* kill = s.GetComponent<KillNpc>();
        NPC* npc = s.GetComponent<NPC>();
        if (!s.activeInHierarchy() || (kill && kill->isDead) || (npc && npc->isAway)) Close();
        return;
    }
    GameObject* s = TalkTarget();
    ShowPrompt(s);
    if (s && ButtonLayer::GetKeyDown(KeyCode::E)) Open(*s);
}

GameObject* StudentChat::TalkTarget() {
    GameObject* s = FacedObject(gameObject());
    if (!s) return nullptr;
    bool armed = Ref<WeaponManager>(GetComponent<WeaponManager>())->isArmed;
    if (!CanTalkTo(*s, armed)) return nullptr;
    // Students listed in _ownMenus are never offered this conversation, even when faced and in
    // range.
    if (std::any_of(_ownMenus.begin(), _ownMenus.end(), [&](auto& r) { return r.get() == s; })) return nullptr;
    // The distance must be strictly below reach; a student exactly at reach is refused.
    if (!(Vector3::Distance(transform().position(), s->transform().position()) < reach)) return nullptr;
    return s;
}

// Acts only when the target changes, so LetraAc runs once per new target and not every frame.
// Passing null just hides the old marker.
void StudentChat::ShowPrompt(GameObject* s) {
    if (_prompted.get() == s) return;
    if (_prompted) {
        // A body's marker is its pick-up prompt now, and Carry's to show.
        KillNpc* kill = _prompted->GetComponent<KillNpc>();
        Talk* talk = _prompted->GetComponent<Talk>();
        if (talk && talk->_letraE && !(kill && kill->isDead)) SetMarkerShown(*talk->_letraE, false);
    }
    _prompted = s;
    if (s) Ref<Talk>(s->GetComponent<Talk>())->LetraAc();
}

void StudentChat::Open(GameObject& s) {
    Ref<NPC> npc = s.GetComponent<NPC>();
    Ref<NavMeshAgent> agent = s.GetComponent<NavMeshAgent>();
    // The panel first: a scene that left it out opens no conversation that could not be closed.
    _nameText->text = StudentDisplayName(s);
    // An empty list gives an empty line, with no random index drawn.
    _lineText->text = _lines.empty() ? "" : _lines[size_t(Random::Range(0, int(_lines.size())))];
    // Exactly one of the two buttons shows, depending on whether she already follows the player.
    _followButton->SetActive(!npc->isPlayerFollow);
    _stopButton->SetActive(npc->isPlayerFollow);
    _chatPanel->SetActive(true);

    // Update skips the prompt during a conversation, so a marker left on here would stay up. It
    // also resets _prompted, which lets the same student be prompted again afterwards.
    ShowPrompt(nullptr);  // she is talking to her now
    _student = &s;
    Ref<Talk>(s.GetComponent<Talk>())->isTalking = true;
    GameManager::isTalk = true;
    agent->isStopped = true;
    SetWalking(false);
    // Students are matched by object, so talking twice to the same one raises TalkStudants only
    // once.
    bool counted = std::any_of(_talkedTo.begin(), _talkedTo.end(), [&](auto& r) { return r.get() == &s; });
    if (!counted) {
        _talkedTo.emplace_back(&s);
        Statics::TalkStudants += 1;
    }
}

void StudentChat::Close() {
    if (!_student) return;
    GameObject& s = *_student;
    // Cleared first, while the local reference keeps her reachable for the rest. A further Close
    // then returns at the top.
    _student = nullptr;
    // Open requires these components, but here each is checked, so the talk flag, the walking and
    // the panel are still restored without them.
    if (Talk* t = s.GetComponent<Talk>()) t->isTalking = false;
    if (NavMeshAgent* a = s.GetComponent<NavMeshAgent>()) a->isStopped = false;
    GameManager::isTalk = false;
    SetWalking(true);
    _chatPanel->SetActive(false);
}

// Turns the player's controller on or off. Move and Run are cleared both ways: with the controller
// disabled, a walk in progress would otherwise keep its animation through the talk.
void StudentChat::SetWalking(bool on) {
    Ref<PlayerController>(GetComponent<PlayerController>())->enabled = on;
    if (Animator* anim = GetComponent<Animator>()) {
        anim->SetBool("Move", false);
        anim->SetBool("Run", false);
    }
}

// Keeps the student turned to the player while they talk, at her own height so that she does not
// tilt.
void StudentChat::LateUpdate() {
    if (!_student) return;
    Vector3 p = transform().position();
    Transform& s = _student->transform();
    s.LookAt(Vector3{p.x, s.position().y, p.z});
}

void StudentChat::FollowMe() {
    if (!_student) return;
    // Must come before Close, which clears _student. Close then lifts isStopped, so the agent is
    // free to move after the player.
    Ref<NPC>(_student->GetComponent<NPC>())->Follow(true);
    Close();
}

void StudentChat::StopFollowing() {
    if (!_student) return;
    // Follow(false) restores the route point saved when following began and sets it as the
    // destination; Close then releases the agent to walk there.
    Ref<NPC>(_student->GetComponent<NPC>())->Follow(false);
    Close();
}

void StudentChat::Bye() { Close(); }

void StudentChat::Describe(Schema<StudentChat>& s) {
    s.Field("_chatPanel", &StudentChat::_chatPanel)
        .Field("_nameText", &StudentChat::_nameText)
        .Field("_lineText", &StudentChat::_lineText)
        .Field("_followButton", &StudentChat::_followButton)
        .Field("_stopButton", &StudentChat::_stopButton)
        .Field("_lines", &StudentChat::_lines)
        .Field("reach", &StudentChat::reach)
        .Field("_student", &StudentChat::_student)
        .Field("_ownMenus", &StudentChat::_ownMenus)
        .Field("_talkedTo", &StudentChat::_talkedTo)
        .Field("_prompted", &StudentChat::_prompted);
    s.Op("FollowMe", &StudentChat::FollowMe)
        .Op("StopFollowing", &StudentChat::StopFollowing)
        .Op("Bye", &StudentChat::Bye);
}

}  // namespace kokoro
