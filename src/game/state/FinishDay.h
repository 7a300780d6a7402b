// The finish point: E held inside it ends the day once the rival is buried; before that the
// player's speech balloon shows for 3 s.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class DayManager;

class FinishDay : public Component {
public:
    Ref<DayManager> _dayManager;
    Ref<GameObject> _imageFinish;
    Ref<GameObject> _spriteBalãoPlayer;
    bool isSpriteActive = false;

    void OnTriggerStay(Collider& other) override;
    void FinishToday();
    void NotFinished();
    static void Describe(Schema<FinishDay>& s);

private:
    Routine WaitNotFinished();
};

}  // namespace kokoro
