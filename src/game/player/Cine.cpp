// Freezes the orbit behind a phone's menus.
#include "game/player/Cine.h"

#include "platform/app/Application.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"

namespace kokoro {

// Start saves the rig's two axis speeds before Update first overwrites them; from then on Update
// writes either those saved speeds or zero, depending on whether Background is active in the
// hierarchy.
void Cine::Start() {
    if (!Application::isMobilePlatform() && !(_test && Application::isEditor())) {
        enabled = false;
        return;
    }
    XSensiInicial = cam->m_XAxis.m_MaxSpeed;
    YSensiInicial = cam->m_YAxis.m_MaxSpeed;
}

void Cine::Update() {
    bool free = Background->activeInHierarchy();
    // Written on every update, so a speed set on the rig elsewhere lasts only until the next one.
    cam->m_XAxis.m_MaxSpeed = free ? XSensiInicial : 0.f;
    cam->m_YAxis.m_MaxSpeed = free ? YSensiInicial : 0.f;
}

void Cine::Describe(Schema<Cine>& s) {
    s.Field("cam", &Cine::cam)
        .Field("Background", &Cine::Background)
        .Field("_test", &Cine::_test)
        .Field("XSensiInicial", &Cine::XSensiInicial)
        .Field("YSensiInicial", &Cine::YSensiInicial);
}

}  // namespace kokoro
