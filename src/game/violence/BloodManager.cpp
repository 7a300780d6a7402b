// Blood marks.
#include "game/violence/BloodManager.h"

#include "platform/core/GameObject.h"

namespace kokoro {

// Turns the shared kill count into visible marks by polling it: KillNpc raises the count,
// ClearBlood zeroes it, and the next pass here follows. A count from 1 to 3 switches on just its
// own mark, so at 2 the second comes on while the first stays lit from the pass that saw 1.
void BloodManager::Update() {
    _bloodCheck = _blood;
    // Count 3 needs three entries; a shorter list throws instead of reading past its end.
    auto mark = [&](size_t i) -> GameObject& {
        if (i >= _projects.size()) throw MissingReference();
        return *_projects[i];
    };
    switch (_blood) {
        case 0:
            for (auto& p : _projects) p->SetActive(false);
            break;
        case 1: mark(0).SetActive(true); break;
        case 2: mark(1).SetActive(true); break;
        case 3: mark(2).SetActive(true); break;
        default: break;  // a fourth kill adds nothing new to see
    }
}

void BloodManager::Describe(Schema<BloodManager>& s) {
    s.Field("_bloodCheck", &BloodManager::_bloodCheck).Field("_projects", &BloodManager::_projects);
    s.Static("_blood", &BloodManager::_blood);
}

}  // namespace kokoro
