// Mission markers on the screen and look-at points.
#include "game/GameFixture.h"
#include "game/missions/PontosLookAt.h"
#include "game/missions/QuestIndicator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class MarkersTest : public GameFixture {
protected:
    void MakeMarker(Vector3 targetAt) {
        cam = &MakeMainCamera({0, 0, 0});
        marker = &cam->gameObject().AddComponent<QuestIndicator>();
        marker->img = &MakeImage("Marker", 60, 90);  // margins of 30 and 45 at the reference size
        marker->meter = &MakeText("Meters");
        target = &Point("Target", targetAt);
        marker->target = &target->transform();
    }
    Vector2 Placed() { return marker->img->rectTransform()->screenPosition(); }
    Camera* cam = nullptr;
    QuestIndicator* marker = nullptr;
    GameObject* target = nullptr;
};

TEST_F(MarkersTest, MarkerSitsOnTheTargetWholeOnTheScreenAndPinsWhenBehind) {
    MakeMarker({0, 0, 10});
    Step(1);
    // Whole on the screen: half the marker's width and height from each edge.
    const float minX = 30, maxX = 1250, minY = 45, maxY = 675;
    struct Case {
        const char* what;
        Vector3 at;
        bool projected;  // expect the plain projection
        float x, y;
    };
    std::vector<Case> cases = {
        {"straight ahead", {0, 0, 10}, true, 0, 0},
        {"ahead, off to the right", {2, 1, 10}, true, 0, 0},
        {"just off the left edge", {-100, 0, 10}, false, minX, 360},
        {"far above", {0, 100, 10}, false, 640, maxY},
        {"far below", {0, -100, 10}, false, 640, minY},
        {"behind, projected to the left half", {3, 0, -10}, false, maxX, 360},
        {"behind, projected to the right half", {-3, 0, -10}, false, minX, 360},
        {"behind, at the middle", {0, 0, -10}, false, minX, 360},
        {"behind and high", {3, 100, -10}, false, maxX, minY},
    };
    for (auto& c : cases) {
        target->transform().SetPosition(c.at);
        Step(1);
        Vector2 p = Placed();
        if (c.projected) {
            Vector3 s = cam->WorldToScreenPoint(c.at);
            EXPECT_NEAR(p.x, s.x, 0.01f) << c.what;
            EXPECT_NEAR(p.y, s.y, 0.01f) << c.what;
        } else {
            EXPECT_NEAR(p.x, c.x, 0.01f) << c.what;
            EXPECT_NEAR(p.y, c.y, 0.01f) << c.what;
        }
    }
}

// A marker that would sit on a HUD widget or on a marker placed before it moves the least way
// clear of them, and stays whole on the screen while it does.
TEST(MarkerPlace, MovesTheLeastWayClearOfWhatIsTakenAndStaysOnTheScreen) {
    const Rect box{-45, -40, 90, 90};  // a disc with its word above and its distance below
    const Rect hud{24, 618, 380, 78};  // a panel at the top left of a 1280 x 720 screen
    struct Case {
        const char* what;
        Vector2 want;
        std::vector<Rect> taken;
        Vector2 placed;
    };
    std::vector<Case> cases = {
        {"clear already", {640, 360}, {hud}, {640, 360}},
        {"on the panel's lower edge: just under it", {200, 640}, {hud}, {200, 618 - 50}},
        {"on its right end: just right of it", {400, 660}, {hud}, {404 + 45, 660}},
        {"touching, not overlapping", {200, 568}, {hud}, {200, 568}},
        {"on another marker: just under it", {640, 360}, {Rect{600, 330, 90, 90}}, {640, 330 - 50}},
        {"off the left edge: whole on the screen", {-50, 300}, {}, {45, 300}},
        {"pinned to the top: whole on the screen", {640, 900}, {}, {640, 720 - 50}},
    };
    for (const Case& c : cases) {
        Vector2 p = QuestIndicator::ClearPlace(c.want, box, c.taken, 1280, 720);
        EXPECT_NEAR(p.x, c.placed.x, 0.01f) << c.what;
        EXPECT_NEAR(p.y, c.placed.y, 0.01f) << c.what;
    }
}

TEST_F(MarkersTest, DistanceInWholeMetresAndHiddenWithItsTarget) {
    MakeMarker({0, 0, 10});
    Step(1);
    struct Case {
        float z;
        const char* text;
    };
    // The fraction is cut off, not rounded: 12.9 gives 12 and 0.99 gives 0. At z = -2.5 the target
    // is behind the camera, and the distance still counts as positive.
    for (auto c : std::vector<Case>{{12.9f, "12m"}, {13.01f, "13m"}, {0.99f, "0m"}, {0.4f, "0m"}, {-2.5f, "2m"}}) {
        target->transform().SetPosition({0, 0, c.z});
        Step(1);
        EXPECT_EQ(marker->meter->text, c.text) << c.z;
    }
    // With the offset counted in, the distance would be about 50 m instead of 2.5 m.
    marker->offset = {0, 50, 0};  // moves the marker, not the distance
    Step(1);
    EXPECT_EQ(marker->meter->text, "2m");
    target->SetActive(false);
    Step(1);
    EXPECT_FALSE(marker->img->enabled);
    EXPECT_FALSE(marker->meter->enabled);
    target->SetActive(true);
    Step(1);
    EXPECT_TRUE(marker->img->enabled);
    EXPECT_TRUE(marker->meter->enabled);
    // The text must be written again even when the number has not changed, so skipping the write
    // for an equal distance would break this.
    marker->meter->text = "";  // written over by something else at the same distance
    Step(1);
    EXPECT_EQ(marker->meter->text, "2m");
    marker->meter->text = "9m";
    Step(1);
    EXPECT_EQ(marker->meter->text, "2m");
}

TEST_F(MarkersTest, StandingStudentsAndTeachersNearThePointFaceIt) {
    MakePlayer({-20, 0, -20});
    auto& point = Point("Board", {0, 0, 0});
    auto& look = world->Make("LookAt").AddComponent<PontosLookAt>();
    look._target = &point.transform();
    Student inside = MakeStudent("Inside", {1.99f, 0, 0}, {});
    Student edge = MakeStudent("Edge", {0, 0, 2.0f}, {});
    Student talking = MakeStudent("Talking", {-1.5f, 0, 0}, {});
    Student fleeing = MakeStudent("Fleeing", {0, 0, -1.5f}, {});
    auto& teacher = Point("Teacher", {1, 0, 1});
    teacher.tag = "Teacher";
    teacher.AddComponent<NavMeshAgent>();
    auto& teacherEdge = Point("TeacherEdge", {-2.0f, 0, 0});
    teacherEdge.tag = "Teacher";
    teacherEdge.AddComponent<NavMeshAgent>();
    Step(2);
    talking.talk->isTalking = true;
    fleeing.npc->isAway = true;
    fleeing.go->GetComponent<NavMeshAgent>()->isStopped = true;  // alarmed, but held where she is
    // Read after the flags are set, so the comparisons below cover just the one step that follows.
    Quaternion edgeBefore = edge.go->transform().rotation();
    Quaternion talkBefore = talking.go->transform().rotation();
    Quaternion teacherEdgeBefore = teacherEdge.transform().rotation();
    Step(1);
    auto faces = [&](GameObject& g) {
        return Vector3::Angle(g.transform().forward(), point.transform().position() - g.transform().position()) < 0.5f;
    };
    EXPECT_TRUE(faces(*inside.go));
    EXPECT_TRUE(faces(teacher));  // a fleeing student beside him changes nothing
    EXPECT_TRUE(edge.go->transform().rotation() == edgeBefore);
    EXPECT_TRUE(talking.go->transform().rotation() == talkBefore);
    EXPECT_TRUE(teacherEdge.transform().rotation() == teacherEdgeBefore);  // 2 m is not near
    // Both lists hold everyone of their kind, near or far, talking or fleeing; distance and state
    // decide who turns, not who is listed.
    EXPECT_EQ(look._studant.size(), 4u);
    EXPECT_EQ(look._teachers.size(), 2u);
}

}  // namespace
