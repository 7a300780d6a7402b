// The changing point and its choosing view.
#include "game/appearance/CustomPoint.h"

#include "game/appearance/CharacterCustom.h"
#include "game/player/PlayerController.h"
#include "game/settings/InteractBar.h"
#include "game/state/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Switches between normal play and a view for choosing outfits. Holding E in the trigger calls
// OpenCustom(true), which stops the player's controller, places the camera and swaps the usual
// interface for the buttons; Exit calls it with false to undo this. The buttons forward to the
// CharacterCustom on the player, which does the changing. Start has to find the tagged objects and
// the main camera first, since the other methods use them unchecked.
void CustomPoint::Start() {
    _player = scene().FindWithTag("Player");
    _lookForward = scene().FindWithTag("LookForward");
    _freeLook = scene().FindWithTag("FreeLook");
    _camLook = scene().FindWithTag("CamLook");
    _cam = Camera::main();
    _camInicial = _cam->transform().position();
    // Starts with the wait already over, so the point can be opened as soon as the scene runs.
    _time = kReopenAfter;
}

void CustomPoint::Update() {
    if (_time < kReopenAfter) _time += Time::deltaTime();
}

void CustomPoint::LateUpdate() {
    // While choosing, the view stays on her whatever else turned the camera this frame (the
    // bedroom's menu keeps its camera on her feet as she walks).
    if (isCustom) _cam->transform().LookAt(_camLook->Position(), Vector3::up());
}

void CustomPoint::OnTriggerStay(Collider& other) {
    // The wait matters after an exit: without it, an E still held inside the volume would open the
    // view again at once.
    if (!other.gameObject().CompareTag("Player") || GameManager::isRide || _time < kReopenAfter) return;
    Log::Game("Trigged");
    if (ButtonLayer::GetKey(KeyCode::E)) {
        InteractBar::Acted(scene());
        OpenCustom(true);
    }
}

CharacterCustom& CustomPoint::Custom() const { return Need(_player->GetComponent<CharacterCustom>()); }

void CustomPoint::ClothesNext() { Custom().ClothesSkip(); }
void CustomPoint::ClothesBack() { Custom().ClothesBack(); }
void CustomPoint::HairsNext() { Custom().HairsSkip(); }
void CustomPoint::HairsBack() { Custom().HairsBack(); }
void CustomPoint::MaskNext() { Custom().MaskSkip(); }
void CustomPoint::MaskBack() { Custom().MaskBack(); }

void CustomPoint::OpenCustom(bool CustomEnable) {
    PlayerController& controller = Need(_player->GetComponent<PlayerController>());
    Transform& cam = _cam->transform();
    if (CustomEnable) {
        controller.enabled = false;
        // The camera is moved before it is turned, as the LookAt further down works out its
        // direction from the new position.
        cam.SetPosition(_lookForward->Position());
        if (isRoom) {
            Transform& player = _player->transform();
            Vector3 f = _lookForward->Position();
            // The target takes its height from this point and not from the viewpoint, and only the
            // roll of the result is kept below.
            player.LookAt({f.x, transform().position().y, f.z}, Vector3::up());
            // A fixed heading for the room's mirror; the look-at only lends its little roll.
            player.SetEulerAngles({0, -101, player.rotation().z});
        }
        cam.LookAt(_camLook->Position(), Vector3::up());
        Animator& anim = Need(_player->GetComponent<Animator>());
        // The three movement flags are cleared so that she does not go on with a walking, running
        // or crouching animation while the controller is off. The controller's own isCrouch is
        // cleared with them to keep the two in agreement.
        anim.SetBool("Move", false);
        anim.SetBool("Run", false);
        anim.SetBool("Crouch", false);
        controller.isCrouch = false;
        for (auto& o : _disable) {
            Image* img = o->GetComponent<Image>();
            Button* btn = o->GetComponent<Button>();
            // An object with both an Image and a Button stays active and only loses its picture
            // and its clicks; anything else is switched off whole. The closing branch makes the
            // same test, so each entry is restored the way it was hidden.
            if (img && btn) img->enabled = btn->enabled = false;
            else o->SetActive(false);
        }
        _freeLook->SetActive(false);
        _buttons->SetActive(true);
        isCustom = true;
    } else {
        controller.enabled = true;
        // Everything in the list comes back on, whatever its state was before the view opened.
        for (auto& o : _disable) {
            Image* img = o->GetComponent<Image>();
            Button* btn = o->GetComponent<Button>();
            if (img && btn) img->enabled = btn->enabled = true;
            else o->SetActive(true);
        }
        _freeLook->SetActive(true);
        _buttons->SetActive(false);
        isCustom = false;
        // Only a room puts the camera back where Start found it; elsewhere its position is not
        // restored here.
        if (isRoom) cam.SetPosition(_camInicial);
        // Restarts the wait, so Update has to count up to kReopenAfter before the trigger answers
        // again.
        _time = 0;
    }
}

void CustomPoint::Describe(Schema<CustomPoint>& s) {
    s.Field("_player", &CustomPoint::_player)
        .Field("_lookForward", &CustomPoint::_lookForward)
        .Field("_freeLook", &CustomPoint::_freeLook)
        .Field("_cam", &CustomPoint::_cam)
        .Field("_camLook", &CustomPoint::_camLook)
        .Field("_buttons", &CustomPoint::_buttons)
        .Field("_disable", &CustomPoint::_disable)
        .Field("_time", &CustomPoint::_time)
        .Field("isCustom", &CustomPoint::isCustom)
        .Field("isRoom", &CustomPoint::isRoom)
        .Field("_camInicial", &CustomPoint::_camInicial);
    s.Op("ClothesNext", &CustomPoint::ClothesNext)
        .Op("ClothesBack", &CustomPoint::ClothesBack)
        .Op("HairsNext", &CustomPoint::HairsNext)
        .Op("HairsBack", &CustomPoint::HairsBack)
        .Op("MaskNext", &CustomPoint::MaskNext)
        .Op("MaskBack", &CustomPoint::MaskBack)
        .Op("Exit", &CustomPoint::Exit);
}

}  // namespace kokoro
