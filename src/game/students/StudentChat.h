// Talking to students. A student she faces within reach and could talk to shows her E prompt
// (Talk's marker); E pressed then opens a chat panel with the student's name and a line of hers; while it is open the player stands still,
// the student stops and faces her, and GameManager.isTalk and the student's Talk.isTalking are
// raised. The first conversation with each student of a scene counts towards
// Statics.TalkStudants.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Text;

// The name a student is known by: the rival and Senpai carry role names in the scene.
std::string StudentDisplayName(const GameObject& student);
// The object the player's probe ray meets, if any.
GameObject* FacedObject(GameObject& player);

// Sits on the player, beside her probe, whose ray it shares.
class StudentChat : public Component {
public:
    Ref<GameObject> _chatPanel;
    Ref<Text> _nameText;
    Ref<Text> _lineText;
    Ref<GameObject> _followButton;  // "Follow me", shown while she does not follow
    Ref<GameObject> _stopButton;    // "Stop following", shown while she follows
    std::vector<std::string> _lines = {"Oh, hi there!", "Did you finish the homework?", "Have you seen Senpai today?",
                                       "The canteen has melon bread today.", "I love this school."};
    // Students who talk through a menu of their own (the mission giver): E at them opens that one.
    std::vector<Ref<GameObject>> _ownMenus;
    // How near the faced student must be, strictly, to talk to her: a step or two, where she
    // notices the player too.
    float reach = 2;
    Ref<GameObject> _student;                // in the conversation now; empty when none
    std::vector<Ref<GameObject>> _talkedTo;  // each student counted once per scene
    Ref<GameObject> _prompted;               // whose E prompt this shows; empty when none

    void Update() override;
    void LateUpdate() override;

    // The chat panel's buttons.
    void FollowMe();
    void StopFollowing();
    void Bye();

    static void Describe(Schema<StudentChat>& s);

private:
    // The student E would talk to this frame: faced, within reach, free to talk, not one with
    // a menu of her own.
    GameObject* TalkTarget();
    // Shows the E prompt over that student only (none for nullptr).
    void ShowPrompt(GameObject* student);
    void Open(GameObject& student);
    void Close();
    void SetWalking(bool on);
};

}  // namespace kokoro
