// The main menu and the wake-up walk.
#include "game/story/MainMenu.h"

#include "game/missions/QuestIndicator.h"
#include "game/player/PlayerController.h"
#include "game/settings/GameSettings.h"
#include "game/state/DayManager.h"
#include "game/state/DayState.h"
#include "game/story/Name.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Notice.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Runs the title screen and the walk that can follow it. Start ends the day and seats the player
// with her controls off; Wake reverses that, places the camera and sets CameraFollow, so that
// Update keeps the view on her. Update also watches two points where E acts: the first swaps her
// clothes, and the second, once that is done, loads the cutscene that NewGame loads directly. The
// page buttons share OpenPage, whose failures end up as notices.
void MainMenu::Start() {
    // Back at the title the day is over: the next school is a new day.
    Today::End();
    // Coming back from a paused game must not keep the pause's speed.
    Time::SetTimeScale(1);
    if (Application::isMobilePlatform()) Application::SetTargetFrameRate(60);
    Need(_player->GetComponent<Animator>()).SetBool("Sit", true);
    Need(_player->GetComponent<PlayerController>()).enabled = false;
    Need(_player->GetComponent<CharacterController>()).enabled = false;
}

// The player's third child serves both as the camera's target and as the point reach is measured
// from, so reordering her children changes both.
Transform& MainMenu::FollowPoint() const { return Need(_player->transform().GetChild(2)); }

void MainMenu::Update() {
    // A browser that was started but found nothing to show the page with says so a moment later.
    for (const std::string& url : Application::TakeFailedOpens()) Notice::Show(NoBrowserWords(url));
    if (CameraFollow) _camera->transform().LookAt(FollowPoint().position(), Vector3::up());
    // Both lists are indexed at 0 and 1 below, so a shorter one stops Update here, after the
    // notices and the camera turn have already run.
    if (_distanceObjects.size() < 2 || _clothes.size() < 2) throw MissingReference();
    Vector3 follow = FollowPoint().position();
    if (Vector3::Distance(_distanceObjects[0]->position(), follow) < kReach && !ChangeClothes &&
        ButtonLayer::GetKey(KeyCode::E)) {
        _clothes[0]->SetActive(false);
        _clothes[1]->SetActive(true);
        // The flag makes the swap happen once and unlocks the second point. That test comes next
        // in the same frame and already sees the new value.
        ChangeClothes = true;
    }
    if (Vector3::Distance(_distanceObjects[1]->position(), follow) < kReach && ChangeClothes &&
        ButtonLayer::GetKey(KeyCode::E))
        SceneManager::LoadScene("1Cutscene");
}

void MainMenu::NewGame() { SceneManager::LoadScene("1Cutscene"); }

void MainMenu::QuitGame() { Application::Quit(); }

void MainMenu::NameHUD() { _textName->text = "Hi " + Name::_PlayerName + "!"; }

// An empty address means there is no page to open, which gets its own wording instead of blaming
// the browser.
std::string MainMenu::NoBrowserWords(const std::string& url) {
    if (url.empty()) return "This page is not part of this version of the game";
    return "No web browser could be opened for " + url;
}

void MainMenu::OpenPage(const char* name) {
    std::string url = Application::WebPage(name);
    // A refusal known at once is reported here; one that shows up later reaches Update through
    // TakeFailedOpens, with the same words.
    if (!Application::OpenURL(url)) Notice::Show(NoBrowserWords(url));
}

void MainMenu::Twitter() { OpenPage("profile"); }
void MainMenu::Youtube() { OpenPage("channel"); }
void MainMenu::Discord() { OpenPage("chat"); }

void MainMenu::TutorialButton() {
    // Cleared first, or the tutorial would send a player who once finished it straight back.
    settings.TutorialComplete.Set(0);
    SceneManager::LoadScene("Tutorial");
}

void MainMenu::Credits(bool enable) { _creditsCut->SetActive(enable); }

void MainMenu::Wake() {
    // She is moved before her CharacterController is switched back on, so control begins at
    // WakePosition.
    _player->transform().SetPosition(WakePosition->position());
    Need(_player->GetComponent<Animator>()).SetBool("Sit", false);
    Need(_player->GetComponent<PlayerController>()).enabled = true;
    Need(_player->GetComponent<CharacterController>()).enabled = true;
    GameObject& camObj = _camera->gameObject();
    camObj.transform().SetPosition(_camPosition->position());
    // The menu's slow camera path is played by the animator on the camera's object, or on the
    // rig it hangs from.
    Animator* path = nullptr;
    // The search climbs from the camera through its parents and stops at the nearest Animator, so
    // one on the camera itself wins over one on the rig.
    for (Transform* t = &camObj.transform(); t && !path; t = t->parent())
        path = t->gameObject().GetComponent<Animator>();
    // Left running, the menu's path could go on moving the camera away from the place just set.
    Need(path).enabled = false;
    for (QuestIndicator* q : camObj.GetComponents<QuestIndicator>()) q->enabled = true;
    // From the next Update the camera turns towards her each frame. Update sets only its
    // direction, which is why its position is set above.
    CameraFollow = true;
    for (auto& o : _disableObjects) o->SetActive(false);
    for (auto& o : _enableObjects) o->SetActive(true);
    _textToDo->SetActive(true);
}

// Sets only the counter in memory, to 1 rather than its initial 0; no scene is loaded here.
void MainMenu::ResetGame() { DayManager::Day = 1; }

void MainMenu::Describe(Schema<MainMenu>& s) {
    s.Field("_textName", &MainMenu::_textName)
        .Field("_creditsCut", &MainMenu::_creditsCut)
        .Field("_player", &MainMenu::_player)
        .Field("WakePosition", &MainMenu::WakePosition)
        .Field("_camera", &MainMenu::_camera)
        .Field("_camPosition", &MainMenu::_camPosition)
        .Field("_disableObjects", &MainMenu::_disableObjects)
        .Field("_enableObjects", &MainMenu::_enableObjects)
        .Field("_distanceObjects", &MainMenu::_distanceObjects)
        .Field("_clothes", &MainMenu::_clothes)
        .Field("_textToDo", &MainMenu::_textToDo)
        .Field("CameraFollow", &MainMenu::CameraFollow)
        .Field("ChangeClothes", &MainMenu::ChangeClothes);
    s.Op("NewGame", &MainMenu::NewGame)
        .Op("LoadGame", &MainMenu::LoadGame)
        .Op("ConfigMenu", &MainMenu::ConfigMenu)
        .Op("QuitGame", &MainMenu::QuitGame)
        .Op("NameHUD", &MainMenu::NameHUD)
        .Op("Twitter", &MainMenu::Twitter)
        .Op("Youtube", &MainMenu::Youtube)
        .Op("Discord", &MainMenu::Discord)
        .Op("TutorialButton", &MainMenu::TutorialButton)
        .Op("Credits", &MainMenu::Credits)
        .Op("Wake", &MainMenu::Wake)
        .Op("ResetGame", &MainMenu::ResetGame);
}

}  // namespace kokoro
