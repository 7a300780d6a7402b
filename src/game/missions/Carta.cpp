// Taking the love letter.
#include "game/missions/Carta.h"

#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

namespace {
// Start gathers the letters once, and Update then checks the player's distance to each of them,
// shows or hides its prompt and moves the shared progress _time, which the slider displays. When
// the progress reaches 1, Take hides the letters and sets GameManager::_letter, and that flag in
// turn puts them all out of reach.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Only the renderer is switched, so the prompt object stays active. A letter needs a first child
// with a Renderer.
void ShowReachPrompt(GameObject& letter, bool shown) {
    Ref<Transform> prompt = letter.transform().GetChild(0);
    Ref<Renderer>(prompt->gameObject().GetComponent<Renderer>())->enabled = shown;
}
}  // namespace

void Carta::Start() {
    // The list is also a schema field, so it is emptied before the letters found by tag go in.
    _cartas.clear();
    for (GameObject* go : scene().FindGameObjectsWithTag("Carta")) _cartas.emplace_back(go);
    _player = scene().FindWithTag("Player");
    _time = 0;
    for (auto& c : _cartas) ShowReachPrompt(*c, false);
}

void Carta::Update() {
    // Takes back what the last frame's steps overshot below 0 or above 1.
    _time = Clamp01(_time);
    isTaked = GameManager::_letter;
    // One progress for every letter: each letter out of reach lets it fall in the same frame.
    for (auto& c : _cartas) {
        // With a single letter and speed 1, a frame of 0.02 s adds 0.02, so the bar fills in about
        // a second.
        float step = speed * Time::deltaTime();
        if (Vector3::Distance(c->transform().position(), _player->transform().position()) < 1.2f &&
            !GameManager::_letter) {
            ShowReachPrompt(*c, true);
            if (ButtonLayer::GetKey(KeyCode::E)) {
                _time += step;
                _slider->value = _time;
                if (_time >= 1) {
                    Log::Game("Take");
                    Take();
                }
                isInteract = true;
            } else if (_time >= 0) {
                // Letting go of E drains the bar at the rate it filled. The last step may end just
                // under 0, which the clamp at the top of the next Update corrects.
                _time -= step;
                _slider->value = _time;
            }
        } else {
            isInteract = false;
            ShowReachPrompt(*c, false);
            if (_time >= 0) {
                _time -= step;
                _slider->value = _time;
            }
        }
    }
}

// Called from inside Update's loop over _cartas, so it may switch letters off but must not remove
// them from the list.
void Carta::Take() {
    for (auto& c : _cartas) c->SetActive(false);
    GameManager::_letter = true;
}

void Carta::Describe(Schema<Carta>& s) {
    s.Field("_cartas", &Carta::_cartas)
        .Field("_player", &Carta::_player)
        .Field("_slider", &Carta::_slider)
        .Field("_time", &Carta::_time)
        .Field("speed", &Carta::speed)
        .Field("isInteract", &Carta::isInteract)
        .Field("isTaked", &Carta::isTaked);
}

}  // namespace kokoro
