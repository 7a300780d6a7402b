// Every key the game keeps in the settings store, declared once: its type, its default, the
// values it may hold and whether its reader writes the default back. The store refuses an entry
// of another type or out of its range (its reader then stores the default again), the panel's
// controls show and set these, and the scene tools take their choices and ranges from the table
// the game writes (`kokoro --settings-table`, kept in tools/scenes/settings.json).
//
// A new setting is one line here, one control in the scene tools' settings panel, and its test.
#pragma once

#include <string>

#include "platform/store/Setting.h"

namespace kokoro {

struct GameSettings {
    // What the player sets on the panels.
    // Volumes come from a slider where 1 is full: anything else is not a volume the game set.
    Setting<float> Sound{"Sound", 1.f, Range{0, 1}};
    Setting<float> Music{"Music", 0.6f, Range{0, 1}};
    // The field of view takes what its slider offers: 0 would leave the world undrawn and a wide
    // angle bends it, for good, since the value is read at every start.
    Setting<float> FOV{"FOV", 40.f, Range{30, 70}};
    // The int keys below without a range give a meaning to any value (non-zero is true, an
    // unknown resolution or shadow setting is ignored), so the store keeps whatever they hold.
    Setting<int> InvertX{"InvertX", 0};
    Setting<int> InvertY{"InvertY", 1};
    Setting<int> Shadows{"Shadows", 1, Choices<int>{{0, "Off"}, {1, "On"}}};
    // The fifth size is the screen's own, named when the panel starts.
    Setting<int> Resolution{
        "Resolution", 4,
        Choices<int>{{0, "800 x 480"}, {1, "1280 x 720"}, {2, "1920 x 1080"}, {3, "2160 x 1080"}, {4, "Native"}}};
    Setting<int> ShowFPS{"ShowFPS", 0, Choices<int>{{0, "Off"}, {1, "On"}}};
    // In percent. A size between the steps is kept in the file but not used: 100 % applies.
    // Every canvas already grows with the window, so a first run needs nothing more.
    Setting<int> UiScale{"UiScale", 100, Keep::WhenSet, Range{100, 200},
                         Choices<int>{{100, "100 %"}, {125, "125 %"}, {150, "150 %"}, {200, "200 %"}}};
    // The player's bindings as Bindings writes them; absent, every control is at its default.
    Setting<std::string> Controls{"Controls", "", Keep::WhenSet};
    // Where the window was and whether it was full screen: "X Y W H full|window".
    Setting<std::string> Window{"Window", "", Keep::WhenSet};

    // What the game remembers of her progress.
    Setting<std::string> Name{"Name", "Sakura"};
    Setting<int> Money{"Money", 10};
    // Only 1 means finished; absent until the tutorial is opened from the menu or left.
    Setting<int> TutorialComplete{"TutorialComplete", 0, Keep::WhenSet};
    // A mission past the last one leaves the giver with nothing more to give.
    Setting<int> Mission{"Mission", 0};
    Setting<int> MakeMission{"MakeMission", 0};
    // The outfit: the first frame on the player stores them, clamped to what the scene offers.
    Setting<int> clothes{"clothes", 0, Keep::WhenSet};
    Setting<int> hairs{"hairs", 0, Keep::WhenSet};
    Setting<int> mask{"mask", 0, Keep::WhenSet};
};

// The table, made before the program starts.
extern GameSettings settings;

// Declares the table's keys with the store and connects the settings that act outside any scene
// (the interface size, the player's controls) to what they change: called once the component
// types are registered, before the store opens, so that the file's values reach them as it is
// read. Called again, it declares the keys again and connects nothing twice.
void DeclareGameSettings();

// The stored bindings, or the defaults when there are none; one warning for a broken entry.
void LoadPlayerControls();

}  // namespace kokoro
