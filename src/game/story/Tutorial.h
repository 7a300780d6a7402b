// The tutorial: seven stages that teach moving, crouching, taking the knife, killing, carrying
// and dropping a body; a slider fills while the player does what the stage asks. Leaving it
// (skip, or exit at the end) marks it complete, and a completed tutorial opens the menu instead.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class OnScreenJoystick;
class Slider;
class Text;

class Tutorial : public Component {
public:
    static constexpr int kLastStage = 7;
    // A slider this close to 1 counts as full: frame times summed in floats fall a few millionths
    // short, and the kill, which keeps "Kill" up for exactly one second, would never fill its stage.
    static constexpr float kFull = 1.f - 1e-4f;

    Ref<GameObject> _player;
    Ref<GameObject> _sakuraCons;
    Ref<GameObject> _weapon;
    Ref<OnScreenJoystick> _joy;
    Ref<Slider> _slider;
    Ref<Text> _text;
    Ref<Text> _textButton;
    int _tutorialStage = 1;
    float speed = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Skip();

    static void Describe(Schema<Tutorial>& s);

    // The instruction of a stage in the words of the device she plays with: her keys on a
    // keyboard, her buttons on a gamepad; on a phone the lesson's own words, which name the
    // touch controls. `first` is the scene's text for stage 1.
    static std::string StageText(int stage, const std::string& first);

private:
    void UpdateTutorial();
    void ShowStageText();
    std::string _firstText;
    int _shownVersion = -1;
    bool StageHolds() const;
    float StageRate() const;
};

}  // namespace kokoro
