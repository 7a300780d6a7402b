// The game-wide flags through which components talk, the game's speed applied every frame, and
// the game-over view once a witness has escaped.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class WeaponManager;
class FreeLookCamera;

class GameManager : public Component {
public:
    // What the player is doing, the game's speed, the letter and the end of the game. They
    // belong to the program: scene loads keep them.
    static inline bool isRide = false;
    static inline bool isKill = false;
    static inline bool isTalk = false;
    static inline bool isCarry = false;
    static inline bool isArmed = false;
    static inline bool isLeavedLetter = false;
    static inline float _timeScale = 1;
    static inline bool _letter = false;
    static inline bool _endGame = false;
    // The day is won: the finish point has shown its screen. From then on the game stands still
    // behind it and can no longer be lost.
    static inline bool _endDay = false;

    Ref<WeaponManager> _weaponManager;
    Ref<GameObject> _player;
    Ref<FreeLookCamera> _freelook;
    bool isRideCheck = false, isKillCheck = false, isTalkCheck = false, isCarryCheck = false, isArmedCheck = false;
    float _timeScaleCheck = 0;
    bool isEnd = false;
    Ref<Transform> camPosition;
    std::vector<Ref<GameObject>> _disableObjects;
    std::vector<Ref<GameObject>> _enableObjects;
    // What the won day's screen takes away, the frame it goes up: the pause button and the panels
    // it opens, and the touch controls, so that nothing stays live over "Day complete".
    std::vector<Ref<GameObject>> _disableOnDayEnd;
    bool dayEndShown = false;

    void Start() override;
    // Applies the game's speed, or holds the game still once the day is won (and clears the
    // controls from over its screen, once).
    void Update() override;
    // The game-over view once a witness has escaped (never over a won day); once it is up, it
    // keeps the player's movement off, whatever handed it back during the frame.
    void LateUpdate() override;

    // Sets up the game-over view once; a missing reference stops it at that step and it is
    // tried again next frame.
    void GameOver();
    void BackMenu();

    static void Describe(Schema<GameManager>& s);
};

}  // namespace kokoro
