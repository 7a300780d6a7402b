// Startled witnesses: warned of for their five startled seconds, by a marker over her head in
// view and at the screen's edge, pointing toward her, out of view.
#include "game/GameFixture.h"
#include "game/students/StartledMark.h"
#include "game/students/WitnessPointer.h"
#include "platform/render/Screen.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class WitnessTest : public GameFixture {
protected:
    // A student who can be startled, as the student prefab has her.
    StartledMark& Witness(Student& s) { return s.go->AddComponent<StartledMark>(); }

    // The edge's markers: a circle with its arrow, on a full-screen object.
    WitnessPointer& Pointer(int markers) {
        auto& root = world->Make("Warnings", &MakeCanvas());
        auto& rt = root.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        auto& p = root.AddComponent<WitnessPointer>();
        for (int i = 0; i < markers; ++i) {
            Image& img = MakeImage("Witness" + std::to_string(i), 56, 56, &root);
            img.rectTransform()->anchorMin = img.rectTransform()->anchorMax = {0, 0};
            img.gameObject().SetActive(false);
            MakeImage("Arrow", 26, 26, &img.gameObject()).shape = ImageShape::Arrow;
            p._markers.emplace_back(img.rectTransform());
        }
        return p;
    }
};

// Warned of from the alarm for exactly her five startled seconds, not the frame she runs;
// never a student who was not alarmed, and no more once she is killed while startled.
TEST_F(WitnessTest, SheIsWarnedOfForHerFiveStartledSecondsAndNotOnceSheRuns) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Witness", {0, 0, 4}, {{0, 0, 20}});
    Student calm = MakeStudent("Calm", {3, 0, 4}, {{3, 0, 20}});
    StartledMark& mark = Witness(s);
    StartledMark& calmMark = Witness(calm);
    Step(2);
    EXPECT_FALSE(mark.isShown);
    s.npc->RunAway();  // what her sight sensor calls when she sees a kill
    const double alarmed = Time::timePrecise();
    Step(1);
    EXPECT_TRUE(mark.isShown);
    // Frames are 1/60 s apart: the last one before 5 s is at 4.983 s, the next at 5 s itself.
    while (Time::timePrecise() + 1.0 / 60 < alarmed + 5 - 1e-9) Step(1);
    EXPECT_NEAR(Time::timePrecise() - alarmed, 5 - 1.0 / 60, 1e-6);
    EXPECT_TRUE(s.npc->isReact);
    EXPECT_TRUE(mark.isShown) << "the last frame before 5 s";
    Step(1);  // the frame that reaches 5 s: she runs
    EXPECT_FALSE(s.npc->isReact);
    EXPECT_FALSE(mark.isShown) << "at 5 s";
    Step(1);
    EXPECT_FALSE(mark.isShown) << "just after 5 s, fleeing";
    EXPECT_FALSE(calmMark.isShown);

    calm.npc->RunAway();
    Step(1);
    ASSERT_TRUE(calmMark.isShown);
    calm.kill->isDead = true;
    Step(1);
    EXPECT_FALSE(calmMark.isShown) << "killed while startled";
    EXPECT_EQ(calmMark.MarkPoint(), calm.go->transform().position() + Vector3(0, calmMark.height, 0));
}

// Where a marker stands for a point projected on or off the screen, and where its arrow points.
TEST_F(WitnessTest, AMarkerStandsOverHerInViewAndOnTheWayToHerAtTheEdge) {
    struct Case {
        const char* what;
        Vector3 p;  // projected: pixels, y up; z in front of the camera
        bool off;
        Vector2 at;
        float heading;
    };
    // A 60-degree view at 720 pixels: 623.5 pixels of focal length; 100 pixels kept at the top,
    // 30 at the bottom.
    const float W = 1280, H = 720, size = 56, top = 100, bottom = 30;
    const float focal = 360 / std::tan(30 * 3.14159265f / 180), lift = size * 0.87f, maxY = H - size - top;
    const float minY = size + bottom;
    std::vector<Case> cases = {
        {"in view", {640, 360, 5}, false, {640, 360 + lift}, 180},
        {"in view on the left edge", {0, 300, 5}, false, {size, 300 + lift}, 180},
        {"in view under the top row", {900, 700, 5}, false, {900, maxY}, 180},
        {"just past the left edge", {-1, 360, 5}, true, {size, 360}, -90},
        {"far right", {2000, 360, 5}, true, {W - size, 360}, 90},
        {"above", {640, 900, 5}, true, {640, maxY}, 0},
        {"below", {640, -30, 5}, true, {640, minY}, 180},
        // Out along the line to (1920, 1080): it meets the top edge, under the top row, first.
        {"up and right", {1920, 1080, 5}, true, {640 + 1280 * (maxY - 360) / 720, maxY}, 60.64f},
        // Behind the camera it points down, leaning to her side as seen from above: the
        // projection comes out mirrored, so a point projected left of the centre is on the right.
        {"right behind", {640, 360, -5}, true, {640, minY}, 180},
        {"behind, projected left", {640 - focal, 360, -5}, true, {640 + (360 - minY), minY}, 135},
        {"behind, projected far right", {640 + 3 * focal, 200, -5}, true, {size, 360 - 584.f / 3}, -108.43f},
        {"in view at the bottom", {300, 10, 5}, false, {300, std::max(minY, 10 + lift)}, 180},
    };
    for (const Case& c : cases) {
        Vector2 at;
        float heading = 0;
        bool off = WitnessPointer::Place(c.p, W, H, focal, size, top, bottom, at, heading);
        EXPECT_EQ(off, c.off) << c.what;
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.what;
        EXPECT_NEAR(Mathf::DeltaAngle(heading, c.heading), 0, 0.1f) << c.what;
    }
}

// Startled witnesses get a marker each, nearest first: over the head of one in view, at the
// edge for one behind the camera; with too few markers the farthest goes without; all of them
// go when the five seconds are over.
TEST_F(WitnessTest, TheNearestStartledWitnessesGetAMarkerEach) {
    MakePlayer({0, 0, 0});
    MakeMainCamera({0, 1.5f, -3});  // behind the player, looking along +Z
    Student ahead = MakeStudent("Ahead", {0, 0, 6}, {{0, 0, 20}});
    Student behind = MakeStudent("Behind", {1, 0, -8}, {{1, 0, -20}});
    Student farBehind = MakeStudent("FarBehind", {-1, 0, -14}, {{-1, 0, -20}});
    Witness(ahead);
    StartledMark& b = Witness(behind);
    StartledMark& f = Witness(farBehind);
    WitnessPointer& pointer = Pointer(2);
    Step(2);
    GameObject& first = pointer._markers[0]->gameObject();
    GameObject& second = pointer._markers[1]->gameObject();
    auto arrowOf = [](GameObject& m) { return m.transform().Find("Arrow")->gameObject().GetComponent<Image>(); };
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());

    ahead.npc->RunAway();
    const double alarmed = Time::timePrecise();
    Step(1);
    ASSERT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    // In view: over her head, pointing down at it.
    Vector3 head = Camera::main()->WorldToScreenPoint(ahead.go->transform().position() + Vector3(0, 1.85f, 0));
    Vector2 at = pointer._markers[0]->screenPosition();
    EXPECT_NEAR(at.x, head.x, 1.f);
    EXPECT_GT(at.y, head.y);
    EXPECT_EQ(arrowOf(first)->rotation, 180.f);
    EXPECT_LT(arrowOf(first)->rectTransform()->screenPosition().y, at.y) << "under the marker";

    farBehind.npc->RunAway();
    behind.npc->RunAway();
    Step(1);
    EXPECT_TRUE(b.isShown && f.isShown);
    EXPECT_EQ(pointer.shownCount, 2) << "two markers for three witnesses";
    // The second marker is Behind's, 5 behind the camera and 1 to the right: at the bottom
    // edge, a little right of the middle, its arrow pointing down and right toward her;
    // FarBehind, the farthest, goes without.
    at = pointer._markers[1]->screenPosition();
    EXPECT_NEAR(at.y, 56, 1.f);
    EXPECT_NEAR(at.x, 640 + 304.f / 5, 1.f);
    EXPECT_NEAR(arrowOf(second)->rotation, std::atan2(1.f, -5.f) * 180 / 3.14159265f, 0.5f);
    EXPECT_GT(arrowOf(second)->rectTransform()->screenPosition().y, 0.f) << "on the screen";
    EXPECT_GT(arrowOf(second)->rectTransform()->screenPosition().x, at.x) << "on the rim, on her side";

    while (Time::timePrecise() + 1.0 / 60 < alarmed + 5 - 1e-9) Step(1);
    EXPECT_EQ(pointer.shownCount, 2) << "still startled, the frame before 5 s";
    EXPECT_EQ(arrowOf(first)->rotation, 180.f);
    Step(1);
    EXPECT_FALSE(ahead.npc->isReact) << "5 s: the first runs";
    EXPECT_EQ(pointer.shownCount, 2) << "the two behind, startled a frame later, get both markers";
    EXPECT_NE(arrowOf(first)->rotation, 180.f);
    Step(1);
    EXPECT_EQ(pointer.shownCount, 0) << "all of them run";
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
}

}  // namespace
