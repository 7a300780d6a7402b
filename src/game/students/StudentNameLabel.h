// The name over a student's head while she is near the player and in the camera's view (on the
// screen, not hidden by the scenery, and no nearer the camera than the player); the day's rival
// wears hers marked out, as the objective names her.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class PromptLabel;

// Sits on a child of the student with a PromptLabel, whose offset puts the name over her head.
class StudentNameLabel : public Component {
public:
    Ref<GameObject> _student;  // whose name it shows
    Ref<GameObject> _player;   // found by tag before the first frame
    float Distance = 5;        // from the player, strictly below
    int _wallLayer = 0;        // the scenery that hides her from the camera
    // The rival's label: the objective's name between marks, light on red.
    Color rivalColor{1, 1, 1, 1};
    Color rivalBackground{0.78f, 0.08f, 0.16f, 0.9f};

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<StudentNameLabel>& s);

    // Whether she is alive, near and in view this frame.
    bool Shown() const;

private:
    // Her label, found once before the first frame (every student asks each frame).
    Ref<PromptLabel> label_;
};

}  // namespace kokoro
