// The day counter, the day's objective line and whether the day's rival has been buried.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class DayManager : public Component {
public:
    static inline int Day = 0;
    Ref<Text> _text;
    std::vector<std::string> RivalsNames;
    bool Test = false;
    int DayTest = 0;
    std::vector<Ref<GameObject>> Rivals;
    bool isRivalBury = false;

    void Start() override;
    void Update() override;
    void RestartScene();
    static void Describe(Schema<DayManager>& s);
};

}  // namespace kokoro
