// Weapons on the floor and in the hand.
#include "game/violence/WeaponManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"

namespace kokoro {

namespace {
// The armed pose lives on this layer of the player's animation.
constexpr int kArmedLayer = 4;

// Checked access to the scene-filled lists: an index past the end throws MissingReference instead
// of reading beyond the vector.
template <class T>
T& At(std::vector<Ref<T>>& v, size_t i) {
    if (i >= v.size()) throw MissingReference();
    return *v[i];
}
}  // namespace

void WeaponManager::Update() {
    // Recharges after a drop at 3 per second, so about a third of a second passes before a weapon
    // can be offered again. At 60 frames a second each frame adds 0.05, which makes 20 frames from
    // 0 to 1.
    if (_time < 1) _time += 3 * Time::deltaTime();
    Ref<Animator> anim = GetComponent<Animator>();
    if (isArmed) {
        anim->SetLayerWeight(kArmedLayer, 100);
        // Carry sets the "Carry" flag on pick-up, so lifting a body empties the hand without a key
        // press.
        if (ButtonLayer::GetKeyDown(KeyCode::Q) || anim->GetBool("Carry")) Drop();
    }
    // Not an else: a weapon dropped just now lowers the armed pose in the same frame.
    if (isArmed) return;
    anim->SetLayerWeight(kArmedLayer, 0);
    Offer(0);
    // In the tutorial only the first floor weapon is offered.
    if (isTutorial) return;
    Offer(1);
}

void WeaponManager::Drop() {
    _time = 0;
    isArmed = false;
    // A number outside 1 to 4 has no objects to swap, so only the armed state and the timer
    // change.
    if (WeaponID < 1 || WeaponID > 4) return;
    // Undoes the + 1 made in Offer: weapon 2 uses index 1 in the lists.
    size_t i = size_t(WeaponID - 1);
    GameObject& floor = At(_weaponsFloor, i);
    floor.SetActive(true);
    floor.transform().SetPosition(_handDrop->transform().position());
    At(_weaponsHand, i).SetActive(false);
}

// The floor, hand, prompt and effect lists run in parallel, so one index must mean the same weapon
// in all four.
void WeaponManager::Offer(size_t i) {
    GameObject& floor = At(_weaponsFloor, i);
    float d = Vector3::Distance(transform().position(), floor.transform().position());
    if (d < _distance && _time >= 1) {
        At(_letra, i).SetActive(true);
        // The isArmed test matters when two weapons are in reach: the first Offer takes one, and
        // the second sees the same key press in the same frame.
        if (ButtonLayer::GetKeyDown(KeyCode::E) && !isArmed) {
            isArmed = true;
            Ref<ParticleSystem>(At(_effect, i).GetComponent<ParticleSystem>())->Play();
            floor.SetActive(false);
            At(_letra, i).SetActive(false);
            At(_weaponsHand, i).SetActive(true);
            WeaponID = int(i) + 1;
        }
    } else {
        At(_letra, i).SetActive(false);
    }
}

void WeaponManager::Describe(Schema<WeaponManager>& s) {
    s.Field("_weaponsFloor", &WeaponManager::_weaponsFloor)
        .Field("_weaponsHand", &WeaponManager::_weaponsHand)
        .Field("_handDrop", &WeaponManager::_handDrop)
        .Field("_letra", &WeaponManager::_letra)
        .Field("_effect", &WeaponManager::_effect)
        .Field("_distance", &WeaponManager::_distance)
        .Field("_time", &WeaponManager::_time)
        .Field("WeaponID", &WeaponManager::WeaponID)
        .Field("isArmed", &WeaponManager::isArmed)
        .Field("isTutorial", &WeaponManager::isTutorial);
}

}  // namespace kokoro
