// The game's settings table, and what the settings that outlive scenes change.
#include "game/settings/GameSettings.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Bindings.h"
#include "platform/ui/Canvas.h"

namespace kokoro {

GameSettings settings;

namespace {
void ApplyUiScale() { Canvas::SetInterfaceScale(float(settings.UiScale.Current()) / 100.f); }
}  // namespace

void LoadPlayerControls() {
    // The Controls page stores what the bindings already are: nothing to read again.
    if (settings.Controls.Has() && settings.Controls.Stored() == Bindings::Serialize()) return;
    Bindings::ResetDefaults();
    if (!settings.Controls.Has()) return;
    // One line however much is wrong: a long broken entry is not a warning per piece at every start.
    std::vector<std::string> problems = Bindings::Parse(settings.Controls.Stored());
    if (problems.empty()) return;
    constexpr size_t kNamed = 4;
    const std::string prefix = "controls: ";
    std::string line = problems[0];
    for (size_t i = 1; i < problems.size() && i < kNamed; ++i)
        line += "; " + (problems[i].rfind(prefix, 0) == 0 ? problems[i].substr(prefix.size()) : problems[i]);
    if (problems.size() > kNamed) line += "; and " + std::to_string(problems.size() - kNamed) + " more";
    Log::Warn(line);
}

void DeclareGameSettings() {
    SettingBase::DeclareAll();
    static bool connected = false;
    if (connected) return;
    connected = true;
    // The interface size is every canvas's, in every scene and before the first.
    settings.UiScale.changed.Connect(ApplyUiScale);
    settings.Controls.changed.Connect(LoadPlayerControls);
    ApplyUiScale();
}

}  // namespace kokoro
