// The main menu: its scene start, the buttons, the wake-up walk and its two points, and the name
// the menu greets the player by.
#include "game/GameFixture.h"
#include "game/missions/QuestIndicator.h"
#include "game/state/DayManager.h"
#include "game/story/MainMenu.h"
#include "game/story/Name.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Records every scene the game asks for, instead of loading it.
class StoryFixture : public GameFixture {
protected:
    // A test may call TearDown and SetUp again on the same object, so the list of loads is emptied
    // here instead of relying on a new fixture for each run. The factory captures this fixture,
    // and every later scene request in the test ends up in its list.
    void SetUp() override {
        GameFixture::SetUp();
        loads.clear();
        Engine::Instance().SetSceneFactory([this](const std::string& name) -> std::unique_ptr<Scene> {
            // The name goes into the list before the throw, so a refused load is still counted.
            loads.push_back(name);
            // A test that goes on using the menu after a load keeps its scene: a load that cannot
            // be made leaves the game where it was.
            if (keepScene) throw SceneLoadError("recorded: " + name);
            return std::make_unique<Scene>(name);
        });
    }
    std::vector<std::string> loads;
    bool keepScene = false;
};

// Builds a menu with its references wired by hand. Things that must change start in the opposite
// state: what should appear is inactive, and what should move is placed elsewhere.
class MenuTest : public StoryFixture {
protected:
    // The player is made first because the menu takes a pointer to it. No frame runs in here, so a
    // test has to step once before it can expect the results of the scene start.
    MainMenu& MakeMenu() {
        MakePlayer({0, 0, 0});
        auto& menuGo = world->Make("Menu");
        m = &menuGo.AddComponent<MainMenu>();
        m->_player = player;
        m->_textName = &MakeText("Greeting");
        m->_creditsCut = &Point("Credits", {});
        m->_creditsCut->SetActive(false);
        m->WakePosition = &Point("WakePosition", {2, 0, 3}).transform();
        Camera& camera = MakeMainCamera({5, 2, 5});
        camGo = &camera.gameObject();
        camAnim = &camGo->AddComponent<Animator>();
        // Two markers, both off, so that waking has to enable every one on the camera object and
        // not just the first it finds.
        for (int i = 0; i < 2; ++i) {
            auto& q = camGo->AddComponent<QuestIndicator>();
            q.enabled = false;
            markers.push_back(&q);
        }
        m->_camera = &camera;
        m->_camPosition = &Point("CamPosition", {-3, 2.5f, -3}).transform();
        menuPanel = &Point("MenuPanel", {});
        walkPanel = &Point("WalkPanel", {});
        walkPanel->SetActive(false);
        // Listed among both the disabled and the enabled objects, so its final state tells which
        // list was applied last.
        both = &Point("Both", {});
        m->_disableObjects = {menuPanel, both};
        m->_enableObjects = {walkPanel, both};
        // Far from the follow point until a test moves them.
        changing = &Point("ChangingPoint", {20, 0, 0});
        exitPoint = &Point("ExitPoint", {-20, 0, 0});
        // The order matters: the first entry is where she changes, the second is where she leaves.
        m->_distanceObjects = {&changing->transform(), &exitPoint->transform()};
        pyjamas = &Point("Pyjamas", {});
        uniform = &Point("Uniform", {});
        uniform->SetActive(false);
        // The order matters here too: changing switches the first outfit off and the second on.
        m->_clothes = {pyjamas, uniform};
        m->_textToDo = &Point("ToDo", {});
        m->_textToDo->SetActive(false);
        return *m;
    }
    // The follow point is found by index as the player's third child, so it depends on the order
    // in which the children are added. The position is the one at the moment of the call, so ask
    // again after she moves.
    Vector3 Follow() const { return player->transform().GetChild(2)->position(); }

    MainMenu* m = nullptr;
    GameObject* camGo = nullptr;
    Animator* camAnim = nullptr;
    // MakeMenu appends to this list and SetUp does not clear it, so it describes the current menu
    // only in a test that calls MakeMenu once.
    std::vector<QuestIndicator*> markers;
    GameObject *menuPanel = nullptr, *walkPanel = nullptr, *both = nullptr;
    GameObject *changing = nullptr, *exitPoint = nullptr, *pyjamas = nullptr, *uniform = nullptr;
};

TEST_F(MenuTest, SceneStartSeatsHerAtNormalSpeedAndPacesAPhoneAtSixty) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        // The framework has already run one SetUp, so the loop first closes that one and then
        // opens its own. The last SetUp is closed by the framework, which keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        // The platform is set before the menu exists, so the scene start already sees it when it
        // picks the frame rate.
        Application::Configure(phone, false, true);
        MakeMenu();
        Time::SetTimeScale(0.05f);  // left paused in a game scene
        Step(1);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(Application::targetFrameRate(), phone ? 60 : -1);
        EXPECT_TRUE(playerAnim->GetBool("Sit"));
        EXPECT_FALSE(controller->enabled);
        EXPECT_FALSE(cc->enabled);
        EXPECT_FALSE(m->CameraFollow);
        EXPECT_FALSE(m->ChangeClothes);
    }
}

TEST_F(MenuTest, WakeStandsHerUpHandsHerTheControlsAndStartsTheWalk) {
    MakeMenu();
    Step(1);
    Quaternion before = player->transform().rotation();
    // No frame passes between this call and the next Step, so everything checked in between has to
    // be done by Wake itself.
    m->Wake();
    EXPECT_LT(Vector3::Distance(player->Position(), {2, 0, 3}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(player->transform().rotation(), before), 1e-3f);  // her heading is kept
    EXPECT_FALSE(playerAnim->GetBool("Sit"));
    EXPECT_TRUE(controller->enabled);
    EXPECT_TRUE(cc->enabled);
    EXPECT_LT(Vector3::Distance(camGo->Position(), {-3, 2.5f, -3}), 1e-5f);
    EXPECT_FALSE(camAnim->enabled);
    for (auto* q : markers) EXPECT_TRUE(q->enabled);
    EXPECT_TRUE(m->CameraFollow);
    EXPECT_FALSE(menuPanel->activeSelf());
    EXPECT_TRUE(walkPanel->activeSelf());
    EXPECT_TRUE(both->activeSelf());  // switched off first, then on
    EXPECT_TRUE(m->_textToDo->activeSelf());
    // From the next frame the camera keeps looking at her follow point.
    Step(1);
    // The dot product of two unit vectors is the cosine of the angle between them; 0.9999 allows
    // an error of about 0.8 degrees.
    Vector3 to = (Follow() - camGo->Position()).normalized();
    EXPECT_GT(Vector3::Dot(camGo->transform().forward(), to), 0.9999f);
}

TEST_F(MenuTest, TheCameraMayHangFromTheRigThatPlaysItsPath) {
    MakeMenu();
    // The bedroom's camera hangs from an animated pivot: waking stops that animator.
    camGo->GetComponent<Animator>()->enabled = true;
    // The lens has no animator of its own, so Wake has to find the one on its parent.
    auto& rig = Point("Rig", {});
    Animator& rigAnim = rig.AddComponent<Animator>();
    Camera& lens = world->Make("Lens", &rig).AddComponent<Camera>();
    // Swapped before the first frame, so the scene start and Wake both work with the child camera.
    m->_camera = &lens;
    Step(1);
    m->Wake();
    EXPECT_FALSE(rigAnim.enabled);
}

// The walk's two points are tested strictly below 1.5 from the follow point, with E held.
TEST_F(MenuTest, ChangingPointSwapsTheOutfitOnceWithinReachWhileEIsHeld) {
    MakeMenu();
    // Wake is not called in this test: the two points respond without it.
    Step(1);
    struct Case {
        float distance;
        bool holdE;
        bool changes;
    };
    for (Case c :
         std::vector<Case>{{1.49f, true, true}, {1.5f, true, false}, {1.51f, true, false}, {0.5f, false, false}}) {
        SCOPED_TRACE(c.distance);
        // All rows share one menu. The first row leaves the change made, so without this reset the
        // later rows would read its result as their own.
        m->ChangeClothes = false;
        pyjamas->SetActive(true);
        uniform->SetActive(false);
        changing->transform().SetPosition(Follow() + Vector3{c.distance, 0, 0});
        if (c.holdE) keys.Hold(KeyCode::E);
        Step(2);
        // The key is let go and one more frame runs, so the next row starts with E seen as up.
        keys.Release(KeyCode::E);
        Step(1);
        EXPECT_EQ(m->ChangeClothes, c.changes);
        EXPECT_EQ(uniform->activeSelf(), c.changes);
        EXPECT_EQ(pyjamas->activeSelf(), !c.changes);
    }
    // Once changed, further frames there do nothing more.
    changing->transform().SetPosition(Follow());
    // The last row ended unchanged, so this hold makes the change anew.
    keys.Hold(KeyCode::E);
    Step(2);
    ASSERT_TRUE(m->ChangeClothes);
    // Put back by hand as a tripwire: a second change would switch the pyjamas off again.
    pyjamas->SetActive(true);
    Step(2);
    EXPECT_TRUE(pyjamas->activeSelf());
    EXPECT_TRUE(loads.empty());
}

TEST_F(MenuTest, ExitPointLeadsToTheCutsceneOnlyAfterTheChange) {
    MakeMenu();
    Step(1);
    exitPoint->transform().SetPosition(Follow() + Vector3{0, 0, 1.49f});
    keys.Hold(KeyCode::E);
    // She is within reach and E is held, so the missing change of clothes is all that holds her
    // back.
    Step(3);
    EXPECT_TRUE(loads.empty()) << "not dressed yet";
    // The flag is set directly, which keeps the changing point out of this test.
    m->ChangeClothes = true;
    // E is still down from before, so the distance alone decides this step.
    exitPoint->transform().SetPosition(Follow() + Vector3{0, 0, 1.5f});
    Step(2);
    EXPECT_TRUE(loads.empty()) << "1.5 is not within reach";
    // Released before the point comes back within reach; otherwise the next frame would already
    // load the cutscene.
    keys.Release(KeyCode::E);
    exitPoint->transform().SetPosition(Follow() + Vector3{0, 0, 1.49f});
    Step(2);
    EXPECT_TRUE(loads.empty()) << "E not held";
    keys.Press(KeyCode::E);  // a press is held for its frame
    Step(1);
    // The whole list is compared, so a second load would fail as well. The menu is not read from
    // here on, because the factory has supplied a new scene.
    EXPECT_EQ(loads, std::vector<std::string>{"1Cutscene"});
}

TEST_F(MenuTest, BothPointsInReachChangeAndLeaveInTheSameFrame) {
    keepScene = true;  // the menu is read after the load
    MakeMenu();
    Step(1);
    changing->transform().SetPosition(Follow() + Vector3{1, 0, 0});
    exitPoint->transform().SetPosition(Follow() + Vector3{-1, 0, 0});
    // The press lasts a single frame, so there is no second one to leave in. The change has to be
    // handled before the exit, and the exit has to see it at once.
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_TRUE(m->ChangeClothes);
    EXPECT_EQ(loads, std::vector<std::string>{"1Cutscene"});
}

TEST_F(MenuTest, ButtonsLoadTheirScenesStoreTheTutorialMarkAndOpenOnlyTheBuildsPages) {
    Application::Configure(false, false, true);  // headless: pages are recorded, not opened
    keepScene = true;                             // every button is pressed on the same menu
    MakeMenu();
    Step(1);
    // Starting from 1 makes the 0 a real change, and the default of -1 below would reveal a
    // missing key.
    SettingsStore::SetInt("TutorialComplete", 1);
    m->TutorialButton();
    EXPECT_EQ(SettingsStore::GetInt("TutorialComplete", -1), 0);  // stored before the load
    // A requested load reaches the factory during a frame, so each button gets its own step before
    // the next is pressed.
    Step(1);
    m->NewGame();
    Step(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"Tutorial", "1Cutscene"}));

    // One day below the first, the first itself and a later one: the result is 1 whatever the day
    // was.
    for (int day : {0, 1, 7}) {
        DayManager::Day = day;
        m->ResetGame();
        EXPECT_EQ(DayManager::Day, 1);
    }
    m->Credits(true);
    EXPECT_TRUE(m->_creditsCut->activeSelf());
    m->Credits(false);
    EXPECT_FALSE(m->_creditsCut->activeSelf());
    // These two have no expectation of their own, but the count of exactly three pages below shows
    // that neither opens one.
    m->LoadGame();
    m->ConfigMenu();

    m->Twitter();
    m->Youtube();
    m->Discord();
    const auto& opened = Application::openedUrls();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], Application::WebPage("profile"));
    EXPECT_EQ(opened[1], Application::WebPage("channel"));
    EXPECT_EQ(opened[2], Application::WebPage("chat"));
    // A search backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    for (const auto& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;

    EXPECT_FALSE(Engine::Instance().quitRequested);
    m->QuitGame();
    EXPECT_TRUE(Engine::Instance().quitRequested);
    // The engine is a single instance for the whole process, so the request is withdrawn to keep
    // it from outlasting this test.
    Engine::Instance().quitRequested = false;
}

class NameTest : public StoryFixture {
protected:
    Name& MakeName() {
        auto& panel = Point("NamePanel", {});
        panel.AddComponent<RectTransform>();
        panel.transform().SetParent(&MakeCanvas().transform());
        auto& inputGo = world->Make("Input", &panel);
        inputGo.AddComponent<RectTransform>();
        auto& enterGo = world->Make("Enter", &panel);
        enterGo.AddComponent<RectTransform>();
        // Name sits on an object outside the panel, so hiding the panel does not deactivate Name
        // itself.
        n = &world->Make("Name").AddComponent<Name>();
        n->_inputOBJ = &panel;
        n->_input = &inputGo.AddComponent<InputField>();
        n->_inputEnter = &enterGo.AddComponent<Button>();
        panel.SetActive(false);
        return *n;
    }
    Name* n = nullptr;
};

TEST_F(NameTest, FirstRunStoresSakuraAndTheMenuGreetsHer) {
    MakeName();
    // Creating the component stores nothing yet; the default is written in its first frame.
    EXPECT_FALSE(SettingsStore::HasKey("Name"));
    Step(1);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Sakura");
    EXPECT_EQ(Name::_PlayerName, "Sakura");
    EXPECT_EQ(n->_nameCheck, "Sakura");
    MainMenu& menu = world->Make("Menu").AddComponent<MainMenu>();
    menu._textName = &MakeText("Greeting");
    // Called directly with no frame run, so the greeting text is the only reference this menu
    // needs.
    menu.NameHUD();
    EXPECT_EQ(menu._textName->text, "Hi Sakura!");
}

TEST_F(NameTest, AStoredNameIsReadAndTheNameIsStoredEveryFrame) {
    SettingsStore::SetString("Name", "Aoi");
    MakeName();
    Step(1);
    EXPECT_EQ(Name::_PlayerName, "Aoi");
    Name::_PlayerName = "Rin";  // changed by anything: in the store by the end of the frame
    Step(1);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Rin");
    EXPECT_EQ(n->_nameCheck, "Rin");
}

TEST_F(NameTest, EnteredNamesAreKeptAsTypedAndOnlyNothingOrOneSpaceFallsBack) {
    MakeName();
    Step(1);
    struct Case {
        std::string typed, kept;
    };
    // Nothing is trimmed: two spaces stay two spaces. Each rejected byte becomes one mark, so the
    // three bytes of the surrogate give three and the two of the slash give two. The literal with
    // the bad byte is split before the B because a hex escape would swallow it as another digit.
    std::vector<Case> cases = {
        {"", "Sakura"},
        {" ", "Sakura"},
        {"  ", "  "},
        {" Mio ", " Mio "},
        {"Zo\xC3\xAB \xF0\x9F\x8C\xB8", "Zo\xC3\xAB \xF0\x9F\x8C\xB8"},            // accents and an emoji
        {"\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA7", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA7"},  // right to left
        {"\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89"},
        // Bytes that are no text at all are kept as visible replacement marks, never as they are.
        {"A\xFF"
         "B",
         "A\xEF\xBF\xBD"
         "B"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong slash
    };
    for (const Case& c : cases) {
        n->_input->SetTextWithoutNotify(c.typed);
        // EnterName leaves both disabled until its confirmation closes, so they are enabled by
        // hand. Eleven cases of one frame take about 0.18 s, too short for the confirmation to
        // write its own text into the field.
        n->_input->interactable = n->_inputEnter->interactable = true;
        n->EnterName();
        EXPECT_EQ(Name::_PlayerName, c.kept) << '"' << c.typed << '"';
        Step(1);
        EXPECT_EQ(SettingsStore::GetString("Name"), c.kept);
    }
}

TEST_F(NameTest, ConfirmationShowsOkFromHalfASecondAndClosesAtTwoAndAHalf) {
    MakeName();
    Step(1);
    n->OpenInput();
    EXPECT_TRUE(n->_inputOBJ->activeSelf());
    n->_input->SetTextWithoutNotify("Mio");
    n->EnterName();
    // Read with no frame in between, so it is the moment the confirmation began. If it were 10,
    // the field would still show the name at about 10.467, show Ok! from 10.5 through 12.467, and
    // be empty at 12.5.
    double t0 = Time::timePrecise();
    EXPECT_FALSE(n->_input->interactable);
    EXPECT_FALSE(n->_inputEnter->interactable);
    // A frame before each moment, then the frame that reaches it.
    StepTo(t0 + 0.5 - 1.0 / 30);
    EXPECT_EQ(n->_input->text, "Mio");
    StepTo(t0 + 0.5);
    EXPECT_EQ(n->_input->text, "Ok!");
    EXPECT_FALSE(n->_input->interactable);
    StepTo(t0 + 2.5 - 1.0 / 30);
    EXPECT_EQ(n->_input->text, "Ok!");
    EXPECT_TRUE(n->_inputOBJ->activeSelf());
    StepTo(t0 + 2.5);
    EXPECT_EQ(n->_input->text, "");
    EXPECT_TRUE(n->_input->interactable);
    EXPECT_TRUE(n->_inputEnter->interactable);
    EXPECT_FALSE(n->_inputOBJ->activeSelf());
    // The field has since held Ok! and then nothing, and neither was taken as a name.
    EXPECT_EQ(Name::_PlayerName, "Mio");
}

}  // namespace
