// Outfits: the lists' next and back with their wrapping, the stored choices read at start,
// clamped and written every frame, the player's own lists, and the changing point's view.
#include "game/GameFixture.h"
#include "game/appearance/CharacterCustom.h"
#include "game/appearance/CustomPoint.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Drives CharacterCustom on a bare wearer, without player or prefab. The chosen indices are static
// and the lists belong to the component, so the tests check the two apart: an operation changes
// the index at once, and the frame after it brings the lists into line. SetUp returns the indices
// to their defaults between tests.
class OutfitTest : public GameFixture {
protected:
    // A wearer with lists of the given sizes; entry 0 of each shows, as a scene leaves them.
    CharacterCustom& MakeWearer(int clothes, int hairs, int masks) {
        auto& go = world->Make("Wearer");
        c = &go.AddComponent<CharacterCustom>();
        // Entries are children of the wearer named by index, such as Clothes0 and Clothes1, and
        // just the first starts active.
        auto fill = [&](std::vector<Ref<GameObject>>& list, const char* name, int n) {
            for (int i = 0; i < n; ++i) {
                auto& e = world->Make(name + std::to_string(i), &go);
                e.SetActive(i == 0);
                list.emplace_back(&e);
            }
        };
        fill(c->_rendersClothes, "Clothes", clothes);
        fill(c->_rendersHairs, "Hair", hairs);
        fill(c->_rendersMasks, "Mask", masks);
        return *c;
    }
    // Gives the index of the one active entry, -1 for none and -2 for several, so comparing with
    // an index also proves that the other entries are hidden.
    static int Shown(const std::vector<Ref<GameObject>>& list) {
        int shown = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) {
                if (shown >= 0) return -2;  // more than one
                shown = int(i);
            }
        return shown;
    }
    CharacterCustom* c = nullptr;
};

TEST_F(OutfitTest, NextAndBackWrapAtBothEndsAndTheChoiceShowsAfterTheFrame) {
    MakeWearer(4, 1, 3);
    // One frame lets the component start and read the stored choices before the test changes them.
    Step(1);
    // Back from the first of four is the last; next from the last is the first.
    c->ClothesBack();
    EXPECT_EQ(CharacterCustom::_clothes, 3);
    EXPECT_EQ(Shown(c->_rendersClothes), -1) << "the operations only hide";
    Step(1);
    EXPECT_EQ(Shown(c->_rendersClothes), 3);
    c->ClothesSkip();
    EXPECT_EQ(CharacterCustom::_clothes, 0);
    Step(1);
    EXPECT_EQ(Shown(c->_rendersClothes), 0);
    // Each operation counts from the static index and not from what shows, so two without a frame
    // between them add up: 0 to 1 to 2.
    c->ClothesSkip();
    c->ClothesSkip();
    EXPECT_EQ(CharacterCustom::_clothes, 2);
    c->ClothesBack();
    EXPECT_EQ(CharacterCustom::_clothes, 1);
    // A list of one keeps index 0 both ways, shown again by the next frame.
    c->HairsSkip();
    EXPECT_EQ(CharacterCustom::_hairs, 0);
    c->HairsBack();
    EXPECT_EQ(CharacterCustom::_hairs, 0);
    Step(1);
    EXPECT_EQ(Shown(c->_rendersHairs), 0);
    // In a list of three, back from 0 gives 2, next from 2 gives 0, and the next after that gives
    // 1.
    c->MaskBack();
    EXPECT_EQ(CharacterCustom::_mask, 2);
    c->MaskSkip();
    EXPECT_EQ(CharacterCustom::_mask, 0);
    c->MaskSkip();
    Step(1);
    EXPECT_EQ(Shown(c->_rendersMasks), 1);
    // After a frame the check fields agree with the static choices: clothes 1, hair 0, mask 1.
    EXPECT_EQ(c->_clothesCheck, 1);
    EXPECT_EQ(c->_hairsCheck, 0);
    EXPECT_EQ(c->_masksCheck, 1);
}

TEST_F(OutfitTest, WithoutStoredChoicesTheScenesOwnEntriesStayAndTheKeysAreWrittenFromTheFirstFrame) {
    MakeWearer(3, 3, 3);
    c->_rendersClothes[2]->SetActive(true);  // the scene showed a second entry too
    for (const char* key : {"clothes", "hairs", "mask"}) EXPECT_FALSE(SettingsStore::HasKey(key));
    Step(1);
    EXPECT_EQ(CharacterCustom::_clothes, 0);
    EXPECT_TRUE(c->_rendersClothes[0]->activeSelf());
    EXPECT_TRUE(c->_rendersClothes[2]->activeSelf()) << "left as the scene had it until a change";
    // The fallback of -1 makes a key that was never written fail here instead of passing as 0.
    for (const char* key : {"clothes", "hairs", "mask"}) EXPECT_EQ(SettingsStore::GetInt(key, -1), 0) << key;
    c->ClothesSkip();
    Step(1);
    // Shown would give -2 if entry 2 were still on, so this also proves that the change hid the
    // scene's extra entry.
    EXPECT_EQ(Shown(c->_rendersClothes), 1);
    EXPECT_EQ(SettingsStore::GetInt("clothes"), 1);
}

TEST_F(OutfitTest, StoredChoicesAreReadAtStartAndBroughtIntoRange) {
    struct Case {
        int stored, kept;
    };
    // Three entries allow 0 to 2: 3 and 9 come down to 2, while -1 and -40 come up to 0.
    for (Case k : std::vector<Case>{{2, 2}, {0, 0}, {3, 2}, {9, 2}, {-1, 0}, {-40, 0}}) {
        SCOPED_TRACE(k.stored);
        // The test body begins already set up, so each case first takes that world down. The last
        // SetUp is paired with the fixture's own TearDown.
        TearDown();
        SetUp();
        // Stored before the wearer exists, because the choices are read once, when the component
        // starts.
        SettingsStore::SetInt("clothes", k.stored);
        SettingsStore::SetInt("hairs", 1);
        SettingsStore::SetInt("mask", k.stored);
        MakeWearer(3, 3, 3);
        Step(1);
        EXPECT_EQ(CharacterCustom::_clothes, k.kept);
        EXPECT_EQ(Shown(c->_rendersClothes), k.kept);
        EXPECT_EQ(Shown(c->_rendersHairs), 1);
        EXPECT_EQ(Shown(c->_rendersMasks), k.kept);
        // The corrected value replaces the stored one: a stored 9 now reads 2.
        EXPECT_EQ(SettingsStore::GetInt("clothes"), k.kept);
        EXPECT_EQ(SettingsStore::GetInt("mask"), k.kept);
    }
}

TEST_F(OutfitTest, NextPastTheLastEntryDoesNothing) {
    MakeWearer(3, 1, 1);
    Step(1);
    // Set directly, the index skips the correction made at start. Next wraps from the last index,
    // 2, but leaves 7 alone; the following frame brings it down to 2.
    CharacterCustom::_clothes = 7;
    c->ClothesSkip();
    EXPECT_EQ(CharacterCustom::_clothes, 7);
    Step(1);
    EXPECT_EQ(CharacterCustom::_clothes, 2);
}

// The player the game ships carries three lists of three, entry 0 worn, the first mask none; her
// pyjamas are one skinned outfit of her own model beside the lists, off until a scene wears them,
// and the lists never switch them.
TEST_F(OutfitTest, ThePlayersListsAndHerSkinnedPyjamas) {
    MakePlayer({0, 0, 0});
    c = player->GetComponent<CharacterCustom>();
    ASSERT_NE(c, nullptr);
    for (auto* list : {&c->_rendersClothes, &c->_rendersHairs, &c->_rendersMasks}) {
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ(Shown(*list), 0);
    }
    // An entry without components draws nothing, so wearing no mask is an ordinary index and needs
    // no special case.
    EXPECT_EQ(c->_rendersMasks[0]->components().size(), 0u) << "the first mask is none";
    Transform* found = player->transform().Find("Looks/Pyjamas");
    ASSERT_NE(found, nullptr);
    GameObject& pyjamas = found->gameObject();
    auto* skin = pyjamas.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->model.name(), "Sakura");
    EXPECT_EQ(skin->mesh, "Uniform.Pyjamas");
    EXPECT_NE(skin->GetMesh(), nullptr) << "the model carries its night clothes";
    Step(1);
    EXPECT_FALSE(pyjamas.activeSelf());
    // Switched on by hand as a scene would do it; the change of clothes that follows has to hide
    // list entries and leave this object on.
    pyjamas.SetActive(true);
    c->ClothesSkip();
    Step(1);
    EXPECT_TRUE(pyjamas.activeSelf());
    EXPECT_EQ(Shown(c->_rendersClothes), 1);
}

// Stands the player inside a changing point with the tagged objects its view uses, a real main
// camera and two things to hide. Tests open the view by key through Open and close it by calling
// Exit.
class CustomPointTest : public GameFixture {
protected:
    CustomPoint& MakePoint(bool isRoom) {
        MakePlayer({0, 0, 0});
        MakeMainCamera({0, 3, -6});
        // The open view puts the camera at LookForward and turns it toward CamLook. The point is
        // handed neither, so the tags have to stay as they are.
        Point("LookForward", {-2, 1.4f, 0.5f}).tag = "LookForward";
        Point("CamLook", {0, 1.1f, 0}).tag = "CamLook";
        freeLook = &Point("FreeLook", {});
        freeLook->tag = "FreeLook";
        // The volume reaches 1 to each side of the origin and from height 0 to 2, so she is inside
        // it from the start.
        auto& vol = MakeTrigger("ChangingPoint", {0, 1, 0}, {2, 2, 2});
        p = &vol.AddComponent<CustomPoint>();
        p->isRoom = isRoom;
        p->_buttons = &Point("Buttons", {});
        p->_buttons->SetActive(false);
        auto& joystickButton = world->Make("EButton", &MakeCanvas());
        joystickButton.AddComponent<RectTransform>();
        img = &joystickButton.AddComponent<Image>();
        btn = &joystickButton.AddComponent<Button>();
        hud = &Point("Hud", {});
        // Two kinds of entry: a control with an Image and a Button, which has those components
        // disabled, and a plain object, which is switched off whole.
        p->_disable = {&joystickButton, hud};
        return *p;
    }
    // Holds E until the view opens, for at most five frames, then steps once more because a
    // release takes effect at the next frame. It reports no failure, so callers check isCustom
    // themselves.
    void Open() {
        keys.Hold(KeyCode::E);
        for (int i = 0; i < 5 && !p->isCustom; ++i) Step(1);
        keys.Release(KeyCode::E);
        Step(1);
    }
    CustomPoint* p = nullptr;
    GameObject* freeLook = nullptr;
    GameObject* hud = nullptr;
    Image* img = nullptr;
    Button* btn = nullptr;
};

TEST_F(CustomPointTest, HoldingEOpensTheViewAndExitGivesEverythingBack) {
    MakePoint(false);
    Step(2);
    EXPECT_FALSE(p->isCustom) << "E not held";
    EXPECT_EQ(Log::gameLines().back(), "Trigged");
    // She is made to crouch and run first, so that the checks below show opening the view clears
    // both.
    controller->isCrouch = true;
    playerAnim->SetBool("Run", true);
    Open();
    ASSERT_TRUE(p->isCustom);
    EXPECT_FALSE(controller->enabled);
    Transform& cam = p->_cam->transform();
    EXPECT_LT(Vector3::Distance(cam.position(), {-2, 1.4f, 0.5f}), 1e-5f);
    Vector3 to = (Vector3{0, 1.1f, 0} - cam.position()).normalized();
    // A dot product above 0.9999 means the camera points within about 0.8 degrees of the target.
    EXPECT_GT(Vector3::Dot(cam.forward(), to), 0.9999f);
    EXPECT_FALSE(playerAnim->GetBool("Run"));
    EXPECT_FALSE(playerAnim->GetBool("Crouch"));
    EXPECT_FALSE(controller->isCrouch);
    // A control with an image and a button stays, but neither draws nor takes presses.
    EXPECT_TRUE(img->gameObject().activeSelf());
    EXPECT_FALSE(img->enabled);
    EXPECT_FALSE(btn->enabled);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(freeLook->activeSelf());
    EXPECT_TRUE(p->_buttons->activeSelf());

    p->ClothesNext();
    EXPECT_EQ(CharacterCustom::_clothes, 1);
    p->MaskBack();
    // Back from mask 0 wraps to the last entry, index 2 in the player's list of three.
    EXPECT_EQ(CharacterCustom::_mask, int(player->GetComponent<CharacterCustom>()->_rendersMasks.size()) - 1);

    // A copy is needed, since cam refers to the live transform and would follow any move Exit
    // made.
    Vector3 camBefore = cam.position();
    p->Exit();
    EXPECT_FALSE(p->isCustom);
    EXPECT_TRUE(controller->enabled);
    EXPECT_TRUE(img->enabled);
    EXPECT_TRUE(btn->enabled);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(freeLook->activeSelf());
    EXPECT_FALSE(p->_buttons->activeSelf());
    EXPECT_EQ(cam.position(), camBefore) << "outside a room the camera rig takes over from here";
    EXPECT_EQ(p->_time, 0.f);
    Log::ClearGameLines();
}

TEST_F(CustomPointTest, AfterExitTheViewStaysClosedForOneSecondWithEStillHeld) {
    MakePoint(true);
    Step(1);
    Open();
    ASSERT_TRUE(p->isCustom);
    // Open let go of E, so it is held again here; after Exit only the wait can keep the view
    // closed.
    keys.Hold(KeyCode::E);
    Step(1);
    p->Exit();
    double t0 = Time::timePrecise();
    // Stepping may overshoot by up to one frame, to about 0.987 s, which is still short of the
    // second. The later check at 1.05 leaves some frames for the view to open.
    StepTo(t0 + 0.97);
    EXPECT_FALSE(p->isCustom);
    StepTo(t0 + 1.05);
    EXPECT_TRUE(p->isCustom);
    Log::ClearGameLines();
}

TEST_F(CustomPointTest, InARoomSheFacesTheMirrorAndTheCameraGoesBackWhereItStarted) {
    MakePoint(true);
    Step(1);
    // Read after one frame, when the point has noted where the main camera stood.
    Vector3 start = p->_camInicial;
    EXPECT_LT(Vector3::Distance(start, {0, 3, -6}), 1e-5f);
    Open();
    ASSERT_TRUE(p->isCustom);
    Vector3 e = player->transform().eulerAngles();
    // Angles read back between 0 and 360, so -101 shows as 360 - 101 = 259.
    EXPECT_NEAR(e.y, 259, 0.01);  // -101 degrees
    EXPECT_NEAR(e.x, 0, 0.01);
    p->Exit();
    EXPECT_LT(Vector3::Distance(p->_cam->transform().position(), start), 1e-5f);
    Log::ClearGameLines();
}

TEST_F(CustomPointTest, NotWhileRidingAndNotForOthersThanThePlayer) {
    MakePoint(false);
    Step(1);
    GameManager::isRide = true;
    // E stays held to the end, so the ride flag and then the tag are all that change. The view
    // opening at last proves that those two had kept it closed, not a missing key.
    keys.Hold(KeyCode::E);
    Step(5);
    EXPECT_FALSE(p->isCustom);
    GameManager::isRide = false;
    player->tag = "Untagged";
    Step(5);
    EXPECT_FALSE(p->isCustom);
    player->tag = "Player";
    Step(3);
    EXPECT_TRUE(p->isCustom);
    Log::ClearGameLines();
}

}  // namespace
