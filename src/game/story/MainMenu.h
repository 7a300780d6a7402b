// The main menu: the buttons' operations (new game, wake up, tutorial, name greeting, credits,
// the game's three pages, quit, a fresh day counter) and the short walk from waking up in the
// bedroom to the opening cutscene: change clothes at the wardrobe, then leave by the door.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Camera;
class Text;

class MainMenu : public Component {
public:
    static constexpr float kReach = 1.5f;  // how close the follow point must be to a point of the walk

    Ref<Text> _textName;
    Ref<GameObject> _creditsCut;
    Ref<GameObject> _player;
    Ref<Transform> WakePosition;
    Ref<Camera> _camera;
    Ref<Transform> _camPosition;
    std::vector<Ref<GameObject>> _disableObjects;
    std::vector<Ref<GameObject>> _enableObjects;
    std::vector<Ref<Transform>> _distanceObjects;  // 0: the changing point, 1: the exit point
    std::vector<Ref<GameObject>> _clothes;         // 0: worn on waking, 1: put on at the changing point
    Ref<GameObject> _textToDo;
    bool CameraFollow = false;
    bool ChangeClothes = false;

    void Start() override;
    void Update() override;

    void NewGame();
    void LoadGame() {}
    void ConfigMenu() {}
    void QuitGame();
    void NameHUD();
    void Twitter();
    void Youtube();
    void Discord();
    void TutorialButton();
    void Credits(bool enable);
    void Wake();
    void ResetGame();

    // What the player is told when a page of the menu could not be shown.
    static std::string NoBrowserWords(const std::string& url);
    static void Describe(Schema<MainMenu>& s);

private:
    Transform& FollowPoint() const;
    // Opens one of the game's pages, telling the player when no browser takes it.
    static void OpenPage(const char* name);
};

}  // namespace kokoro
