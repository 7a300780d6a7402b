// The mission giver.
#include "game/missions/Quests.h"

#include "game/player/PlayerController.h"
#include "game/settings/Announce.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InteractBar.h"
#include "game/state/DayManager.h"
#include "game/state/GameManager.h"
#include "game/state/Money.h"
#include "game/state/Statics.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// How long she waves ("Hi"), at the greeting and when a mission is done.
constexpr float kWaveSeconds = 2.5f;
}  // namespace

// Reads the saved mission and making flag back into the fields. This has to happen before the
// first Update, which writes both fields to the store every frame and would otherwise replace the
// saved progress with the defaults.
void Quests::Awake() {
    // A development run always starts from the first mission, whatever the store holds.
    if (Application::isEditor()) {
        // Only the mission number is written to the store here; the stored making flag follows at
        // the next Update, which writes 0 because isMaking is false.
        _mission = 0;
        settings.Mission.Set(0);
        isMaking = false;
        return;
    }
    _mission = settings.Mission.Read();
    // Absent or 0: not under way; 1: under way; anything else leaves the field as it was.
    if (int v = settings.MakeMission.Read(); v == 0) {
        isMaking = false;
    } else if (v == 1) {
        isMaking = true;
    }
}

// Mirrors the two fields into the store every frame, so the other methods change progress by
// setting the fields alone. A value put under these keys elsewhere while this component runs is
// overwritten.
void Quests::Update() {
    settings.Mission.Set(_mission);
    settings.MakeMission.Set(isMaking ? 1 : 0);
}

// Builds the line from its arguments alone. The count is held to 0 through 5, so 7 talks read
// "(5/5)" and -1 reads "(0/5)". A mission under way with a number other than 0 or 1 also reads as
// none.
std::string Quests::MissionLine(int mission, bool making, int talked) {
    if (making && mission == 0) {
        int shown = talked < 0 ? 0 : (talked > 5 ? 5 : talked);
        return "Current mission: Chat with 5 students (" + std::to_string(shown) + "/5)";
    }
    if (making && mission == 1) return "Current mission: Take a letter on the second floor and put it on some table";
    return "Current mission: none";
}

// Tests the active mission after writing its line. Completed clears isMaking, so the next physics
// step takes the first branch and the same mission is not completed again.
void Quests::FixedUpdate() {
    if (!isMaking) {
        _missionText->text = MissionLine(_mission, false, Statics::TalkStudants);
        return;
    }
    if (_mission == 0) {
        _missionText->text = MissionLine(0, true, Statics::TalkStudants);
        if (Statics::TalkStudants >= 5) Completed();
    } else if (_mission == 1) {
        _missionText->text = MissionLine(1, true, Statics::TalkStudants);
        if (GameManager::isLeavedLetter) Completed();
    }
}

// Repeats for as long as the player stays in the volume, so the early returns decide when a chat
// may open. isChatting, set at the end, keeps a held E from starting a second routine until
// CloseChat clears it. With _maxMission at 2, missions 0 and 1 are offered and a _mission of 2
// opens nothing.
void Quests::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (!ButtonLayer::GetKey(KeyCode::E)) return;
    if (isChatting) return;
    if (GameManager::isCarry || GameManager::isRide) return;
    if (isMaking) return;
    if (_mission >= _maxMission) return;
    InteractBar::Acted(scene());
    playerEnable(false);
    StartRoutine(WaitOpenChat());
    _text->text = "Hi";
    Transform& p = _player->transform();
    Vector3 giver = _stuPos->position();
    // The aim point takes the player's own height, so she turns towards the giver without tilting
    // up or down.
    p.LookAt(Vector3{giver.x, p.position().y, giver.z});
    isChatting = true;
}

// Runs in step with the chat that OnTriggerStay opened: the wave lasts 2.5 seconds, the question
// then stands for 2 more, and _background appears 4.5 seconds after the start.
Routine Quests::WaitOpenChat() {
    _chatMenu->SetActive(true);
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Hi", true);
    co_await WaitForSeconds{kWaveSeconds};
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Hi", false);
    _text->text = "Ready for the next mission?";
    co_await WaitForSeconds{2};
    _background->SetActive(true);
}

void Quests::nextMission() { StartRoutine(WaitAccept()); }

// The mission counts as under way at once, while the hint stays up and the player stays disabled
// for 3 seconds until CloseChat.
Routine Quests::WaitAccept() {
    _text->text = "See your current mission in the pause menu";
    isMaking = true;
    co_await WaitForSeconds{3};
    CloseChat();
}

void Quests::ExitChat() { CloseChat(); }

// Undoes what opening the chat set up, for both leaving and accepting. isMaking is left alone, so
// leaving without accepting lets the same mission be offered again.
void Quests::CloseChat() {
    playerEnable(true);
    _chatMenu->SetActive(false);
    _background->SetActive(false);
    isChatting = false;
}

// Clearing isMaking comes with the step to the next mission, so the reward is paid once per
// completion; Update then stores both values.
void Quests::Completed() {
    isMaking = false;
    _mission += 1;
    StartRoutine(ShowPlayer());
    Money::_money += kReward;
    if (_announce) _announce->Show(CompletedLine());
}

std::string Quests::CompletedLine() { return "Mission complete: +" + std::to_string(kReward) + " \u00a5"; }

// Swaps to the second camera for the length of the wave, then restores the main one and the
// player's control. Turning control off does not cut the wave short, because playerEnable resets
// only Move and Run.
Routine Quests::ShowPlayer() {
    _mainCamera->gameObject().SetActive(false);
    _cam->gameObject().SetActive(true);
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Hi", true);
    playerEnable(false);
    co_await WaitForSeconds{kWaveSeconds};
    _mainCamera->gameObject().SetActive(true);
    _cam->gameObject().SetActive(false);
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Hi", false);
    playerEnable(true);
}

void Quests::Chat(std::string fala) { _text->text = std::move(fala); }

// Move and Run are cleared whichever way control is switched, so a walking pose does not carry on
// into a chat or a wave.
void Quests::playerEnable(bool enable) {
    Ref<PlayerController>(_player->GetComponent<PlayerController>())->enabled = enable;
    Ref<Animator> anim = _player->GetComponent<Animator>();
    anim->SetBool("Move", false);
    anim->SetBool("Run", false);
}

void Quests::Describe(Schema<Quests>& s) {
    s.Field("isChatting", &Quests::isChatting)
        .Field("isMaking", &Quests::isMaking)
        .Field("_mission", &Quests::_mission)
        .Field("_maxMission", &Quests::_maxMission)
        .Field("_chatMenu", &Quests::_chatMenu)
        .Field("_text", &Quests::_text)
        .Field("_missionText", &Quests::_missionText)
        .Field("_player", &Quests::_player)
        .Field("_background", &Quests::_background)
        .Field("_stuPos", &Quests::_stuPos)
        .Field("_cam", &Quests::_cam)
        .Field("_mainCamera", &Quests::_mainCamera)
        .Field("_announce", &Quests::_announce);
    // WaitAccept and CloseChat are not registered themselves; they are reached through nextMission
    // and ExitChat.
    s.Op("nextMission", &Quests::nextMission)
        .Op("ExitChat", &Quests::ExitChat)
        .Op("Completed", &Quests::Completed)
        .Op("Chat", &Quests::Chat)
        .Op("playerEnable", &Quests::playerEnable);
}

}  // namespace kokoro
