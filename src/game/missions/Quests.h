// The mission giver: E held in its volume opens the chat menu, the player accepts the next
// mission or leaves, the active mission is checked at every physics step, and a completed one
// pays 20 and shows the player waving. Progress lives in the stored keys "Mission" and
// "MakeMission".
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Announce;
class Camera;
class Text;

class Quests : public Component {
public:
    bool isChatting = false;
    bool isMaking = false;
    int _mission = 0;
    int _maxMission = 0;
    Ref<GameObject> _chatMenu;
    Ref<Text> _text;
    Ref<Text> _missionText;
    Ref<GameObject> _player;
    Ref<GameObject> _background;
    Ref<Transform> _stuPos;
    Ref<Camera> _cam;
    Ref<Camera> _mainCamera;
    Ref<Announce> _announce;  // the HUD line that tells a completed mission and its pay; may be empty

    // What every completed mission pays.
    static constexpr int kReward = 20;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;

    void nextMission();
    void ExitChat();
    void Completed();
    void Chat(std::string fala);
    void playerEnable(bool enable);

    // What the pause panel says of a mission: the one taken, or none while nothing is taken. The
    // conversations mission counts the students talked to so far, `talked` of its five.
    static std::string MissionLine(int mission, bool making, int talked);
    // The HUD's line when a mission is done.
    static std::string CompletedLine();

    static void Describe(Schema<Quests>& s);

private:
    Routine WaitOpenChat();
    Routine WaitAccept();
    Routine ShowPlayer();
    void CloseChat();
};

}  // namespace kokoro
