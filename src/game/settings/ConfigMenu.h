// The settings panel: the resolution dropdown and the shadows toggle, kept in the store; the
// stored resolution is applied and the shadows choice published game-wide from the start and
// whenever the store's value changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Dropdown;
class Toggle;

struct ScreenSize {
    int width;
    int height;
};

class ConfigMenu : public Component {
public:
    // The fixed sizes of the dropdown's first four options; the fifth is the screen's own.
    static constexpr ScreenSize kResolutions[4] = {{800, 480}, {1280, 720}, {1920, 1080}, {2160, 1080}};
    static constexpr int kNativeIndex = 4;

    Ref<GameObject> _configMenu;
    Ref<Dropdown> Resolution_drop;
    Ref<Toggle> _shadowsToggle;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    static inline bool _shadow = false;
    int res = 0;

    ~ConfigMenu() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeRes();
    void OpenConfig(bool open);
    void ChangeShadows();

    // The size an index asks for; false for an index outside 0..4, which asks for nothing.
    bool SizeOf(int index, ScreenSize& out) const;
    static void Describe(Schema<ConfigMenu>& s);

private:
    // What the store holds is in force: the resolution asked for (nothing for an index outside
    // 0..4) and the shadows published (a value other than 0 or 1 leaves them as they were).
    // Asking again for the size in force changes nothing, so the store's changes are enough.
    void ApplyResolution();
    void ApplyShadows();
    void Leave();
    int resolutionListener_ = 0, shadowsListener_ = 0;
};

}  // namespace kokoro
