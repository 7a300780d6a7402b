// The cutscene's camera work: it frames whoever speaks. The speaker is read from the start of
// the dialogue line ("Akira: ..."); each speaker has a shot, a silent line has the wide shot,
// and the camera eases from one shot to the next.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

class CutsceneCamera : public Component {
public:
    Ref<Text> _text;
    std::vector<std::string> Speakers;  // line starts, such as "Sakura:"
    std::vector<Ref<Transform>> Shots;  // where the camera stands and looks for each speaker
    Ref<Transform> _wide;               // for a silent line and an unknown speaker
    float ease = 2.5f;                  // how fast the camera reaches its shot, per second
    int _shot = -1;                     // the speaker framed now, -1 for the wide shot

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<CutsceneCamera>& s);

private:
    Transform& ShotFor(const std::string& line);
};

}  // namespace kokoro
