// One light's shadows by the game-wide choice.
#include "game/settings/ConfigPortable.h"

#include "game/settings/ConfigMenu.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"

namespace kokoro {

// Sets one light's shadow strength each frame from ConfigMenu::_shadow: zero when off, the
// strength recorded at start when on. Start must record it before Update first runs, since Update
// may overwrite it with zero.
void ConfigPortable::Start() { _inicialShadows = _light->shadowStrength; }

void ConfigPortable::Update() {
    _shadows = ConfigMenu::_shadow;
    _light->shadowStrength = _shadows ? _inicialShadows : 0.f;
}

void ConfigPortable::Describe(Schema<ConfigPortable>& s) {
    s.Field("_shadows", &ConfigPortable::_shadows)
        .Field("_light", &ConfigPortable::_light)
        .Field("_inicialShadows", &ConfigPortable::_inicialShadows);
}

}  // namespace kokoro
