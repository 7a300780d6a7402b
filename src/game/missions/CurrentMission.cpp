// The pause panel's mission line in the town.
#include "game/missions/CurrentMission.h"

#include "game/missions/Quests.h"
#include "game/settings/Announce.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InteractBar.h"
#include "game/state/DayManager.h"
#include "game/state/Money.h"
#include "game/state/Statics.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Builds the text once from the stored mission, whether the stored MakeMission equals 1, and the
// shared TalkStudants value. Nothing refreshes it afterwards, so a change during the scene does
// not show until Start runs again.
void CurrentMission::Start() {
    _text->text = Quests::MissionLine(settings.Mission.Stored(), settings.MakeMission.Stored() == 1,
                                      Statics::TalkStudants);
}

void CurrentMission::Describe(Schema<CurrentMission>& s) { s.Field("_text", &CurrentMission::_text); }

}  // namespace kokoro
