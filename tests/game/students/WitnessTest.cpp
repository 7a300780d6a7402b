// Startled witnesses: the mark over her head for her five startled seconds, and the marker at
// the screen's edge pointing toward her while she is out of view.
#include "game/GameFixture.h"
#include "game/students/StartledMark.h"
#include "game/students/WitnessPointer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class WitnessTest : public GameFixture {
protected:
    // A student with her mark over her head, as the student prefab has it.
    StartledMark& Witness(Student& s) {
        auto& mark = world->Make("AlarmPrompt", s.go);
        auto& label = mark.AddComponent<PromptLabel>();
        label.text = "!";
        label.offset = {0, 2.5f, 0};
        label.enabled = false;
        auto& m = s.go->AddComponent<StartledMark>();
        m._mark = &mark;
        return m;
    }
    static bool Drawn(const StartledMark& m) { return m._mark->GetComponent<PromptLabel>()->enabled; }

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

// Shown from the alarm for exactly her five startled seconds, hidden the frame she runs; never
// over a student who was not alarmed, and gone at once when she is killed while startled.
TEST_F(WitnessTest, TheMarkShowsForHerFiveStartledSecondsAndGoesWhenSheRuns) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Witness", {0, 0, 4}, {{0, 0, 20}});
    Student calm = MakeStudent("Calm", {3, 0, 4}, {{3, 0, 20}});
    StartledMark& mark = Witness(s);
    StartledMark& calmMark = Witness(calm);
    Step(2);
    EXPECT_FALSE(Drawn(mark));
    s.npc->RunAway();  // what her sight sensor calls when she sees a kill
    const double alarmed = Time::timePrecise();
    Step(1);
    EXPECT_TRUE(Drawn(mark));
    EXPECT_TRUE(mark.isShown);
    // Frames are 1/60 s apart: the last one before 5 s is at 4.983 s, the next at 5 s itself.
    while (Time::timePrecise() + 1.0 / 60 < alarmed + 5 - 1e-9) Step(1);
    EXPECT_NEAR(Time::timePrecise() - alarmed, 5 - 1.0 / 60, 1e-6);
    EXPECT_TRUE(s.npc->isReact);
    EXPECT_TRUE(Drawn(mark)) << "the last frame before 5 s";
    Step(1);  // the frame that reaches 5 s: she runs
    EXPECT_FALSE(s.npc->isReact);
    EXPECT_FALSE(Drawn(mark)) << "at 5 s";
    Step(1);
    EXPECT_FALSE(Drawn(mark)) << "just after 5 s, fleeing";
    EXPECT_FALSE(Drawn(calmMark));

    calm.npc->RunAway();
    Step(1);
    ASSERT_TRUE(Drawn(calmMark));
    calm.kill->isDead = true;
    Step(1);
    EXPECT_FALSE(Drawn(calmMark)) << "killed while startled";
}

// Where an edge marker stands for a point projected off the screen, and where its arrow points.
TEST_F(WitnessTest, AnEdgeMarkerStandsOnTheLineFromTheCentreTowardHer) {
    struct Case {
        const char* what;
        Vector3 p;  // projected: pixels, y up; z in front of the camera
        bool off;
        Vector2 at;
        float heading;
    };
    // A 60-degree view at 720 pixels: 623.5 pixels of focal length.
    const float W = 1280, H = 720, size = 56, focal = 360 / std::tan(30 * 3.14159265f / 180);
    std::vector<Case> cases = {
        {"in view", {640, 360, 5}, false, {}, 0},
        {"on the left edge", {0, 360, 5}, false, {}, 0},
        {"just past the left edge", {-1, 360, 5}, true, {size, 360}, -90},
        {"far right", {2000, 360, 5}, true, {W - size, 360}, 90},
        {"above", {640, 900, 5}, true, {640, H - size}, 0},
        {"below", {640, -30, 5}, true, {640, size}, 180},
        // Out along the line to (1920, 1080): it meets the top edge first.
        {"up and right", {1920, 1080, 5}, true, {640 + 1280 * 304.f / 720, H - size}, 60.64f},
        // Behind the camera it points down, leaning to her side as seen from above: the
        // projection comes out mirrored, so a point projected left of the centre is on the right.
        {"right behind", {640, 360, -5}, true, {640, size}, 180},
        {"behind, projected left", {640 - focal, 360, -5}, true, {640 + 304, size}, 135},
        {"behind, projected far right", {640 + 3 * focal, 200, -5}, true, {size, 360 - 584.f / 3}, -108.43f},
    };
    for (const Case& c : cases) {
        Vector2 at;
        float heading = 0;
        bool off = WitnessPointer::EdgePlace(c.p, W, H, focal, size, at, heading);
        ASSERT_EQ(off, c.off) << c.what;
        if (!off) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.what;
        EXPECT_NEAR(Mathf::DeltaAngle(heading, c.heading), 0, 0.1f) << c.what;
    }
}

// A startled witness behind the camera gets a marker at the edge for her five seconds; one in
// view gets none (her mark shows over her head); with one marker, the nearest of two gets it.
TEST_F(WitnessTest, TheEdgeMarksTheNearestStartledWitnessesOutOfView) {
    MakePlayer({0, 0, 0});
    MakeMainCamera({0, 1.5f, -3});  // behind the player, looking along +Z
    Student ahead = MakeStudent("Ahead", {0, 0, 6}, {{0, 0, 20}});
    Student behind = MakeStudent("Behind", {1, 0, -8}, {{1, 0, -20}});
    Student farBehind = MakeStudent("FarBehind", {-1, 0, -14}, {{-1, 0, -20}});
    StartledMark& a = Witness(ahead);
    StartledMark& b = Witness(behind);
    StartledMark& f = Witness(farBehind);
    WitnessPointer& pointer = Pointer(1);
    Step(2);
    GameObject& marker = pointer._markers[0]->gameObject();
    EXPECT_FALSE(marker.activeSelf());

    ahead.npc->RunAway();
    const double alarmed = Time::timePrecise();
    Step(1);
    EXPECT_TRUE(a.isShown);
    EXPECT_FALSE(marker.activeSelf()) << "in view: her own mark is enough";
    EXPECT_EQ(pointer.shownCount, 0);

    farBehind.npc->RunAway();
    Step(1);
    EXPECT_TRUE(marker.activeSelf());
    behind.npc->RunAway();
    Step(1);
    ASSERT_TRUE(marker.activeSelf());
    EXPECT_TRUE(b.isShown && f.isShown);
    EXPECT_EQ(pointer.shownCount, 1);
    // The nearer one, 5 behind the camera and 1 to the right: at the bottom edge, a little
    // right of the middle, its arrow pointing down and right toward her.
    Vector2 at = pointer._markers[0]->screenPosition();
    EXPECT_NEAR(at.y, 56, 1.f);
    EXPECT_NEAR(at.x, 640 + 304.f / 5, 1.f);
    Ref<Image> arrow = marker.transform().Find("Arrow")->gameObject().GetComponent<Image>();
    EXPECT_NEAR(arrow->rotation, std::atan2(1.f, -5.f) * 180 / 3.14159265f, 0.5f);
    EXPECT_GT(arrow->rectTransform()->screenPosition().y, 0.f) << "on the screen";
    EXPECT_GT(arrow->rectTransform()->screenPosition().x, at.x) << "on the rim, on her side";

    StepTo(alarmed + 5 - 1.0 / 60);
    EXPECT_TRUE(marker.activeSelf()) << "still startled, the frame before 5 s";
    // The first alarmed (ahead) runs at 5 s; the two behind a frame and two later.
    StepTo(alarmed + 5 + 3.0 / 60);
    EXPECT_FALSE(marker.activeSelf()) << "all of them run";
    EXPECT_FALSE(f.isShown);
}

}  // namespace
