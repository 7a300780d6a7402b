// Pause menu.
#include "game/settings/PauseMenu.h"

#include "game/settings/GameSettings.h"
#include "game/state/GameManager.h"
#include "platform/app/Application.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

PauseMenu::~PauseMenu() { Application::RemoveFocusListener(focusListener_); }

void PauseMenu::Start() {
    isTwoTime = false;
    InvertY = settings.InvertY.Read() != 0;
    InvertX = settings.InvertX.Read() != 0;
    if (!focusListener_)
        focusListener_ = Application::AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    // Showing the stored state is not a flip: the toggles' change bindings must not fire.
    _yToggle->SetIsOnWithoutNotify(InvertY);
    _xToggle->SetIsOnWithoutNotify(InvertX);
    _freeLook->m_YAxis.m_InvertInput = InvertY;
    _freeLook->m_XAxis.m_InvertInput = InvertX;
}

void PauseMenu::Update() {
    // While a page over the card is open, Escape is the interface's: it closes that page (the
    // card's views take the key before the frame's updates), so what reaches here toggles.
    if (Input::GetKeyDown(KeyCode::Escape)) Pause(!isPaused);
}

void PauseMenu::OnDestroy() {
    Application::RemoveFocusListener(focusListener_);
    focusListener_ = 0;
    // Back to the menu from an open panel: the next scene gets the controls back.
    if (isPaused) Input::SetPaused(false);
}

void PauseMenu::Pause(bool pause) {
    if (pause) {
        TimeReturn = GameManager::_timeScale;
        GameManager::_timeScale = kPausedScale;
        _pauseMenu->SetActive(true);
        isPaused = true;
    } else {
        GameManager::_timeScale = TimeReturn;
        for (auto& panel : _overPanels) panel->SetActive(false);
        _pauseMenu->SetActive(false);
        isPaused = false;
    }
    // The school goes on slowly behind the panel, but she does not: nobody is at the keys.
    Input::SetPaused(isPaused);
}

void PauseMenu::Menu() { SceneManager::LoadScene("MainMenu"); }

void PauseMenu::Time() {
    isTwoTime = !isTwoTime;
    TimeReturn = isTwoTime ? 2.f : 1.f;
}

void PauseMenu::Yaxis() {
    InvertY = !InvertY;
    _freeLook->m_YAxis.m_InvertInput = InvertY;
    settings.InvertY.Set(InvertY ? 1 : 0);
}

void PauseMenu::Xaxis() {
    InvertX = !InvertX;
    _freeLook->m_XAxis.m_InvertInput = InvertX;
    settings.InvertX.Set(InvertX ? 1 : 0);
}

void PauseMenu::OnApplicationFocus(bool hasFocus) {
    // A pause already open keeps its saved speed; pausing twice would save 0.05 as the speed.
    if (!hasFocus && !isPaused && isActiveAndEnabled()) Pause(true);
}

void PauseMenu::Describe(Schema<PauseMenu>& s) {
    s.Field("_pauseMenu", &PauseMenu::_pauseMenu)
        .Field("_overPanels", &PauseMenu::_overPanels)
        .Field("_freeLook", &PauseMenu::_freeLook)
        .Field("_yToggle", &PauseMenu::_yToggle)
        .Field("_xToggle", &PauseMenu::_xToggle)
        .Field("isPaused", &PauseMenu::isPaused)
        .Field("isTwoTime", &PauseMenu::isTwoTime)
        .Field("InvertY", &PauseMenu::InvertY)
        .Field("InvertX", &PauseMenu::InvertX)
        .Field("TimeReturn", &PauseMenu::TimeReturn);
    s.Op("Pause", &PauseMenu::Pause)
        .Op("Menu", &PauseMenu::Menu)
        .Op("Time", &PauseMenu::Time)
        .Op("Yaxis", &PauseMenu::Yaxis)
        .Op("Xaxis", &PauseMenu::Xaxis)
        .Op("OnApplicationFocus", &PauseMenu::OnApplicationFocus);
}

}  // namespace kokoro
