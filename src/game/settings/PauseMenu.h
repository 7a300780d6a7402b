// The pause panel: slows the game almost to a stop through the game-wide speed, offers double
// speed for the next resume, inverts either axis of the camera rig (kept across runs) and goes
// back to the main menu. Losing the window's focus pauses too; only the player resumes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FreeLookCamera;
class Toggle;

class PauseMenu : public Component {
public:
    static constexpr float kPausedScale = 0.05f;  // not 0: the school goes on slowly behind the panel

    Ref<GameObject> _pauseMenu;
    // Panels opened over the pause card (settings, controls): resuming closes them all, so none
    // is left over play. Escape steps back through them first, as it does through every view.
    std::vector<Ref<GameObject>> _overPanels;
    Ref<FreeLookCamera> _freeLook;
    Ref<Toggle> _yToggle;
    Ref<Toggle> _xToggle;
    bool isPaused = false;
    bool isTwoTime = false;
    bool InvertY = false;
    bool InvertX = false;
    float TimeReturn = 0;

    ~PauseMenu() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Pause(bool Pause);
    void Menu();
    void Time();
    void Yaxis();
    void Xaxis();
    // The window lost or regained the player's attention (focus, minimised): losing it pauses;
    // coming back leaves the panel open until the player resumes.
    void OnApplicationFocus(bool hasFocus);

    static void Describe(Schema<PauseMenu>& s);

private:
    int focusListener_ = 0;
};

}  // namespace kokoro
