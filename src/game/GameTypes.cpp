// The game's component types, by the names scenes use.
#include "game/GameTypes.h"

#include "game/ads/Banner.h"
#include "game/ads/Interstitial.h"
#include "game/ads/sdk.h"
#include "game/appearance/CharacterCustom.h"
#include "game/appearance/CustomPoint.h"
#include "game/appearance/FreeLookSwitch.h"
#include "game/missions/ActiveTrigger.h"
#include "game/missions/Carta.h"
#include "game/missions/ClassRoom.h"
#include "game/missions/CurrentMission.h"
#include "game/missions/DeskNPC.h"
#include "game/missions/PontosLookAt.h"
#include "game/missions/QuestIndicator.h"
#include "game/missions/Quests.h"
#include "game/missions/Room.h"
#include "game/player/ActionSounds.h"
#include "game/player/Bike.h"
#include "game/player/Cine.h"
#include "game/player/FOVswitch.h"
#include "game/player/FallGuard.h"
#include "game/player/LookAt.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerRaycast.h"
#include "game/player/Sit.h"
#include "game/player/WalkNew.h"
#include "game/settings/Announce.h"
#include "game/settings/AppVersion.h"
#include "game/settings/CanvasSwitch.h"
#include "game/settings/ConfigMenu.h"
#include "game/settings/ConfigPortable.h"
#include "game/settings/ControlsMenu.h"
#include "game/settings/FPS.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InteractBar.h"
#include "game/settings/KeyHint.h"
#include "game/settings/MainSound.h"
#include "game/settings/PauseMenu.h"
#include "game/settings/SetRenderLOD.h"
#include "game/settings/SettingControl.h"
#include "game/settings/ShowFPS.h"
#include "game/settings/SliderCircle.h"
#include "game/settings/WindowNote.h"
#include "game/state/DayKeeper.h"
#include "game/state/DayManager.h"
#include "game/state/DayMoneyNote.h"
#include "game/state/FinishDay.h"
#include "game/state/GameManager.h"
#include "game/state/Money.h"
#include "game/state/Statics.h"
#include "game/state/TimeNow.h"
#include "game/story/CutsceneCamera.h"
#include "game/story/FirstCutscene.h"
#include "game/story/LineBacking.h"
#include "game/story/LineSound.h"
#include "game/story/MainMenu.h"
#include "game/story/Name.h"
#include "game/story/Tutorial.h"
#include "game/story/WakeToDo.h"
#include "game/students/EnableAllTime.h"
#include "game/students/Interest.h"
#include "game/students/KillSound.h"
#include "game/students/NPC.h"
#include "game/students/StartledMark.h"
#include "game/students/StudentChat.h"
#include "game/students/StudentNameLabel.h"
#include "game/students/Talk.h"
#include "game/students/Teacher.h"
#include "game/students/WitnessPointer.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Bury.h"
#include "game/violence/Carry.h"
#include "game/violence/ClearBlood.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"

namespace kokoro {

// Fills the shared component registry with the game's own types, so that a component named as text
// in scene data can be matched to a C++ class. Settings come first; after that the function is a
// flat list in which each line pairs a class, given as the template argument, with the string it
// goes by. No line reads what another has added, so the grouping by subject is for the reader. It
// has to run before a scene that names these types is loaded. A new component needs its header
// included above and a line of its own here.
void RegisterGameTypes() {
    // The settings' keys are declared, and the settings that act outside any scene connected,
    // before the store reads its file.
    DeclareGameSettings();
    // Held by reference, so every call below adds to the one registry that the rest of the program
    // reaches through Instance(), not to a local copy.
    auto& r = Registry::Instance();
    // The string is written by hand and is not derived from the class, so renaming a class in C++
    // changes only the template argument. The quoted name is what scene data is matched against:
    // altering it means altering the scenes that use it too. No name occurs twice in this list,
    // and a new one should keep to that.
    r.Register<GameManager>("GameManager");
    r.Register<Statics>("Statics");
    r.Register<PlayerController>("PlayerController");
    r.Register<WeaponManager>("WeaponManager");
    r.Register<KillNpc>("KillNpc");
    // The front-end benchmark instantiates extra students from "Student" and writes straight to
    // the NPC component it gets from each, with no null check, so it relies on this type being
    // available under the name the student data uses.
    r.Register<NPC>("NPC");
    r.Register<Talk>("Talk");
    r.Register<Interest>("Interest");
    r.Register<KillSound>("KillSound");
    r.Register<PlayerRaycast>("PlayerRaycast");
    r.Register<Carry>("Carry");
    r.Register<BloodManager>("BloodManager");
    r.Register<ClearBlood>("ClearBlood");
    r.Register<Bury>("Bury");
    r.Register<DayManager>("DayManager");
    r.Register<DayKeeper>("DayKeeper");
    r.Register<FinishDay>("FinishDay");
    r.Register<TimeNow>("TimeNow");
    r.Register<Money>("Money");
    r.Register<DayMoneyNote>("DayMoneyNote");
    r.Register<Teacher>("Teacher");
    r.Register<EnableAllTime>("EnableAllTime");
    r.Register<StudentChat>("StudentChat");
    r.Register<StudentNameLabel>("StudentNameLabel");
    r.Register<StartledMark>("StartledMark");
    r.Register<WitnessPointer>("WitnessPointer");
    r.Register<Quests>("Quests");
    r.Register<CurrentMission>("CurrentMission");
    r.Register<QuestIndicator>("QuestIndicator");
    r.Register<PontosLookAt>("PontosLookAt");
    r.Register<ClassRoom>("ClassRoom");
    r.Register<Carta>("Carta");
    r.Register<DeskNPC>("DeskNPC");
    r.Register<Room>("Room");
    r.Register<ActiveTrigger>("ActiveTrigger");
    r.Register<Sit>("Sit");
    r.Register<WalkNew>("WalkNew");
    r.Register<ActionSounds>("ActionSounds");
    r.Register<Bike>("Bike");
    r.Register<FallGuard>("FallGuard");
    r.Register<Cine>("Cine");
    r.Register<LineSound>("LineSound");
    r.Register<FOVswitch>("FOVswitch");
    // A type of its own beside PontosLookAt above, as FPS is beside ShowFPS below: one name
    // containing another does not tie the two classes together, and each needs its own line.
    r.Register<LookAt>("LookAt");
    r.Register<PauseMenu>("PauseMenu");
    r.Register<ConfigMenu>("ConfigMenu");
    r.Register<ConfigPortable>("ConfigPortable");
    r.Register<MainSound>("MainSound");
    r.Register<SetRenderLOD>("SetRenderLOD");
    r.Register<FPS>("FPS");
    r.Register<AppVersion>("AppVersion");
    r.Register<CanvasSwitch>("CanvasSwitch");
    r.Register<SliderCircle>("SliderCircle");
    r.Register<Announce>("Announce");
    r.Register<InteractBar>("InteractBar");
    r.Register<ShowFPS>("ShowFPS");
    r.Register<SettingControl>("SettingControl");
    r.Register<WindowNote>("WindowNote");
    r.Register<ControlsMenu>("ControlsMenu");
    r.Register<KeyHint>("KeyHint");
    // Lower case in the string because the class itself is spelled so. When initialization
    // completes, this component looks up an Interstitial through GetComponent, so it depends on
    // the type registered next.
    r.Register<sdk>("sdk");
    r.Register<Interstitial>("Interstitial");
    // Unlike Interstitial, which sdk sets going, a Banner begins loading from its own Start and
    // needs no other component of this list.
    r.Register<Banner>("Banner");
    r.Register<MainMenu>("MainMenu");
    r.Register<Name>("Name");
    r.Register<WakeToDo>("WakeToDo");
    r.Register<FirstCutscene>("FirstCutscene");
    r.Register<CutsceneCamera>("CutsceneCamera");
    r.Register<LineBacking>("LineBacking");
    r.Register<Tutorial>("Tutorial");
    r.Register<CharacterCustom>("CharacterCustom");
    r.Register<CustomPoint>("CustomPoint");
    r.Register<FreeLookSwitch>("FreeLookSwitch");
}

}  // namespace kokoro
