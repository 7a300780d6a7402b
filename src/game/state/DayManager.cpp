// The day counter and the objective line.
#include "game/state/DayManager.h"

#include "game/state/DayState.h"
#include "game/violence/KillNpc.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Writes the objective line and restarts the day. On day 1, Start names the first rival as the
// target, and Update moves the line on once that rival is dead and then when isRivalBury is set.
// Mobile platforms drop the test day and keep Day as it was.
void DayManager::Start() {
    if (Application::isMobilePlatform()) Test = false;
    else if (Test) Day = DayTest;
    if (Day == 1) {
        if (RivalsNames.empty()) throw MissingReference();
        _text->text = "Kill " + RivalsNames[0];
    }
    // DayKeeper may afterwards put the kept value over this one.
    isRivalBury = false;
}

void DayManager::Update() {
    // Checked first, so a finished burial wins over the line for a dead rival.
    if (isRivalBury) {
        _text->text = "Finish Day";
    } else if (Day == 1) {
        if (Rivals.empty()) throw MissingReference();
        if (Ref<KillNpc>(Rivals[0]->GetComponent<KillNpc>())->isDead) _text->text = "Bury the body";
    }
}

void DayManager::RestartScene() {
    // Playing the day again starts it afresh, not from where the last try stood.
    Today::End();
    SceneManager::LoadScene("School");
}

void DayManager::Describe(Schema<DayManager>& s) {
    s.Field("_text", &DayManager::_text)
        .Field("RivalsNames", &DayManager::RivalsNames)
        .Field("Test", &DayManager::Test)
        .Field("DayTest", &DayManager::DayTest)
        .Field("Rivals", &DayManager::Rivals)
        .Field("isRivalBury", &DayManager::isRivalBury);
    s.Op("RestartScene", &DayManager::RestartScene).Static("Day", &DayManager::Day);
}

}  // namespace kokoro
