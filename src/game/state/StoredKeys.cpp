// The stored keys, exactly as the game spells them.
#include "game/state/StoredKeys.h"

#include "platform/store/SettingsStore.h"

namespace kokoro {

void DeclareStoredKeys() {
    using T = SettingsStore::Type;
    SettingsStore::DeclareKey("Name", T::String);
    SettingsStore::DeclareKey("Money", T::Int);
    // Volumes come from a slider where 1 is full: anything else is not a volume the game set.
    SettingsStore::DeclareKey("Sound", T::Float, 0, 1);
    SettingsStore::DeclareKey("Music", T::Float, 0, 1);
    // The field of view takes what its slider offers: 0 would leave the world undrawn and a
    // wide angle bends it, for good, since the value is read at every start.
    SettingsStore::DeclareKey("FOV", T::Float, kFOVMin, kFOVMax);
    // The other int keys give a meaning to any value (non-zero is true, an unknown resolution or
    // shadow setting is ignored, a mission past the last one leaves the giver exhausted), so
    // they carry no range here.
    for (const char* key : {"InvertX", "InvertY", "Shadows", "Resolution", "TutorialComplete", "Mission", "MakeMission",
                            "clothes", "hairs", "mask"})
        SettingsStore::DeclareKey(key, T::Int);
    // Entries of our own beside them: the player's bindings and the window's place.
    SettingsStore::DeclareKey("Controls", T::String);
    SettingsStore::DeclareKey("Window", T::String);
    // And the interface size, in percent: 100, 125, 150 or 200 (a value between is not one).
    SettingsStore::DeclareKey("UiScale", T::Int, 100, 200);
}

}  // namespace kokoro
