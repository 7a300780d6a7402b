// The frame-rate readout: hidden until the player asks for it on the settings panel (the
// "ShowFPS" setting, 0 or 1, kept for the next start), shown or hidden the moment she does.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class ShowFPS : public Component {
public:
    Ref<GameObject> _readout;
    bool isShown = false;

    ~ShowFPS() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(Schema<ShowFPS>& s);

private:
    void Show();
    void Leave();
    int listener_ = 0;
};

}  // namespace kokoro
