// The tutorial's stages.
#include "game/story/Tutorial.h"

#include "game/settings/GameSettings.h"
#include "game/violence/WeaponManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Runs the lesson as a state machine on _tutorialStage. Update turns the guide, refreshes the
// words when the bindings change, and adds time to the slider while StageHolds is true. A full
// slider empties, moves the stage on and calls UpdateTutorial for that stage's one-time changes.
// Start saves the scene's own text first, because ShowStageText later overwrites it.
void Tutorial::Awake() {
    if (settings.TutorialComplete.Stored() == 1) SceneManager::LoadScene("MainMenu");
}

void Tutorial::Start() {
    _firstText = _text->text;
    _tutorialStage = 1;
    Time::SetTimeScale(1);
    if (Application::isMobilePlatform()) Application::SetTargetFrameRate(60);
}

// Tests the current state only and remembers nothing. When the condition lapses the slider keeps
// its value, so a player can fill a stage in several goes.
bool Tutorial::StageHolds() const {
    const Animator& anim = Need(_player->GetComponent<Animator>());
    switch (_tutorialStage) {
        case 1: {
            // A desktop player walks with the keys: they move her as the stick does.
            Vector2 stick = _joy->StickOrKeys();
            return stick.y != 0 || stick.x != 0;
        }
        case 2: return anim.GetBool("Crouch");
        case 3: return Need(_player->GetComponent<WeaponManager>()).isArmed;
        case 4: return anim.GetBool("Kill");
        case 5: return anim.GetBool("Carry");
        // The reverse of stage 5: a body still carried when this stage begins holds the slider at
        // zero until it is put down.
        case 6: return !anim.GetBool("Carry");
        default: return false;
    }
}

// Slider units per second. Stage 6 at 0.5 needs about two seconds, stages 3 to 5 about one, and
// the first two about 1 / speed.
float Tutorial::StageRate() const {
    if (_tutorialStage <= 2) return speed;
    return _tutorialStage == 6 ? 0.5f : 1.f;
}

void Tutorial::Update() {
    Transform& guide = _sakuraCons->transform();
    Vector3 p = _player->Position();
    // Aiming at the player's x and z but the guide's own height turns the guide without tilting it
    // up or down.
    guide.LookAt({p.x, guide.position().y, p.z}, Vector3::up());
    // The words follow her bindings and whichever device she last used.
    if (_shownVersion != Bindings::shownVersion()) ShowStageText();
    // The last stage has nothing to fill. The guide and the words are handled above this return,
    // so they still update there.
    if (_tutorialStage < 1 || _tutorialStage >= kLastStage) return;
    if (StageHolds()) _slider->value += StageRate() * Time::deltaTime();
    if (_slider->value >= kFull) {
        _slider->value = 0;
        // Raised before UpdateTutorial, which acts on the stage being entered, not the one just
        // finished.
        ++_tutorialStage;
        UpdateTutorial();
    }
}

std::string Tutorial::StageText(int stage, const std::string& first) {
    bool touch = Input::device() == InputDevice::Touch;
    switch (stage) {
        case 1: return touch ? first : "Use " + Bindings::ShownWalk() + " to walk around";
        case 2: return touch ? "Use X to crouch" : "Use " + Bindings::Shown(Action::Crouch) + " to crouch";
        case 3: return "Take the butcher knife";
        case 4: return "Kill the npc using the butcher knife";
        case 5:
            return touch ? "You can carry bodies, use square to carry the body."
                         : "You can carry bodies, use " + Bindings::Shown(Action::Interact) + " to carry the body.";
        case 6:
            return touch ? "To drop weapons and bodies use triangle"
                         : "To drop weapons and bodies use " + Bindings::Shown(Action::Drop);
        case 7: return "That's all, click the button on the left to exit the tutorial.";
        default: return first;
    }
}

void Tutorial::ShowStageText() {
    // Recording the version stops Update from rebuilding the text every frame. A stage change
    // leaves the version alone, so UpdateTutorial calls this method directly.
    _shownVersion = Bindings::shownVersion();
    _text->text = StageText(_tutorialStage, _firstText);
}

void Tutorial::UpdateTutorial() {
    ShowStageText();
    switch (_tutorialStage) {
        case 3: _weapon->SetActive(true); break;
        // This size lasts for stage 5 only; stage 6 sets 36 and stage 7 keeps it.
        case 5: _text->fontSize = 28.4f; break;
        case 6: _text->fontSize = 36; break;
        case 7:
            _textButton->text = "Exit Tutorial";
            _slider->gameObject().SetActive(false);
            break;
        default: break;
    }
}

void Tutorial::Skip() {
    // Awake compares the stored value with 1, so this must be set for later visits to go straight
    // to the menu.
    settings.TutorialComplete.Set(1);
    SceneManager::LoadScene("MainMenu");
}

void Tutorial::Describe(Schema<Tutorial>& s) {
    s.Field("_player", &Tutorial::_player)
        .Field("_sakuraCons", &Tutorial::_sakuraCons)
        .Field("_weapon", &Tutorial::_weapon)
        .Field("_joy", &Tutorial::_joy)
        .Field("_slider", &Tutorial::_slider)
        .Field("_text", &Tutorial::_text)
        .Field("_textButton", &Tutorial::_textButton)
        .Field("_tutorialStage", &Tutorial::_tutorialStage)
        .Field("speed", &Tutorial::speed);
    s.Op("Skip", &Tutorial::Skip);
}

}  // namespace kokoro
