// The frame loop's order and the engine rules the game relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "support/World.h"

using namespace kokoro;

namespace {
std::vector<std::string> gTrace;

struct Recorder : Component {
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { gTrace.push_back(tag + ".Awake"); }
    void Start() override { gTrace.push_back(tag + ".Start"); }
    void FixedUpdate() override { gTrace.push_back(tag + ".Fixed"); }
    void Update() override { gTrace.push_back(tag + ".Update"); }
    void LateUpdate() override { gTrace.push_back(tag + ".Late"); }
    void OnDestroy() override { gTrace.push_back(tag + ".Destroy"); }
};

struct TracingSystem : System {
    void FixedStep(float) override { gTrace.push_back("physics"); }
    void MoveAgents(float) override { gTrace.push_back("agents"); }
    void Animate(float) override { gTrace.push_back("animate"); }
    explicit TracingSystem(Scene&) {}
};

struct Waiter : Component {
    float wait = 1;
    int resumedAtFrame = -1;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        gTrace.push_back("routine.begin");
        co_await NextFrame{};
        gTrace.push_back("routine.next");
        co_await WaitForSeconds{wait};
        resumedAtFrame = Time::frameCount();
    }
};

TEST(Frame, OrderWithinAFrame) {
    gTrace.clear();
    test::World w;
    auto& go = w.Make("A");
    go.AddComponent<Recorder>("A");
    go.AddComponent<Waiter>();
    w.scene().GetSystem<TracingSystem>();
    // 0.02 s frames: exactly one fixed step each.
    w.Step(1, 0.02);
    std::vector<std::string> first = {"A.Awake",  "A.Start", "routine.begin", "A.Fixed", "physics",
                                      "A.Update", "agents",  "animate",       "A.Late"};
    EXPECT_EQ(gTrace, first);
    gTrace.clear();
    w.Step(1, 0.02);
    std::vector<std::string> second = {"A.Fixed", "physics", "A.Update", "agents", "routine.next", "animate", "A.Late"};
    EXPECT_EQ(gTrace, second);
}

TEST(Frame, NoFixedStepAtTimeScaleZeroAndDeltaClamped) {
    gTrace.clear();
    test::World w;
    w.Make("A").AddComponent<Recorder>("A");
    Time::SetTimeScale(0);
    w.Step(5, 0.02);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "A.Fixed"), 0);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    Time::SetTimeScale(1);
    gTrace.clear();
    w.Step(1, 5.0);  // a stall of 5 s counts as 1/3 s
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3, 1e-6);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "A.Fixed"), 16);
}

struct RoutineCase {
    float timeScale;
    int expectedFrame;  // the frame that first reaches the 1 s deadline; -1 for never
};

TEST(Routines, WaitInScaledTime) {
    for (RoutineCase c : {RoutineCase{1, 61}, RoutineCase{2, 31}, RoutineCase{0.05f, 1201}, RoutineCase{0, -1}}) {
        SCOPED_TRACE(c.timeScale);
        test::World w;
        auto& waiter = w.Make("A").AddComponent<Waiter>();
        Time::SetTimeScale(c.timeScale);
        // Started on frame 1, resumed for NextFrame on frame 2 at time 2·dt·scale: the wait of
        // 1 s ends on the first frame whose game time reaches that plus 1.
        w.Step(1300);
        if (c.expectedFrame < 0) EXPECT_EQ(waiter.resumedAtFrame, -1);
        else EXPECT_EQ(waiter.resumedAtFrame, c.expectedFrame + 1);
    }
}

struct Spawner : Component {
    GameObject* spawned = nullptr;
    Ref<GameObject> later;
    void Update() override {
        if (!spawned) {
            spawned = &scene().CreateGameObject("Spawned");
            spawned->AddComponent<Recorder>("S");
        }
        if (Time::frameCount() == 3) later->SetActive(true);
    }
};

TEST(Lifecycle, StartBeforeFirstUpdateForLateObjects) {
    gTrace.clear();
    test::World w;
    auto& hidden = w.Make("Hidden");
    hidden.AddComponent<Recorder>("H");
    hidden.SetActive(false);
    w.Make("Spawner").AddComponent<Spawner>().later = &hidden;
    auto step = [&] {
        gTrace.clear();
        w.Step(1, 0.01);  // no fixed step on odd frames keeps the trace short
        std::erase_if(gTrace, [](const std::string& s) { return s.ends_with(".Fixed"); });
    };
    step();
    // Made during Update: awake at once, started and updated in the same frame.
    std::vector<std::string> f1 = {"S.Awake", "S.Start", "S.Update", "S.Late"};
    EXPECT_EQ(gTrace, f1);
    step();
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "H.Awake"), 0);
    step();  // frame 3: activated during Update after its own turn: awake now, started next frame
    std::vector<std::string> f3 = {"H.Awake", "S.Update", "S.Late"};
    EXPECT_EQ(gTrace, f3);
    step();
    std::vector<std::string> f4 = {"H.Start", "H.Update", "S.Update", "H.Late", "S.Late"};
    EXPECT_EQ(gTrace, f4);
}

// Components that override one hook each: whichever it is, the component waits for Start until
// it is switched on, and then runs; one with no frame hook still wakes and is destroyed.
struct OnlyStart : Component {
    void Start() override { gTrace.push_back("start"); }
};
struct OnlyFixed : Component {
    void FixedUpdate() override { gTrace.push_back("fixed"); }
};
struct OnlyLate : Component {
    void LateUpdate() override { gTrace.push_back("late"); }
};
struct OnlyWake : Component {
    void Awake() override { gTrace.push_back("awake"); }
    void OnDestroy() override { gTrace.push_back("destroy"); }
};

TEST(Lifecycle, AComponentWithOneHookRunsItOnceSwitchedOn) {
    struct Case {
        const char* hook;
        std::function<Component&(GameObject&)> add;
        bool byActivation;                // switched on by activating its object, not by enabling it
        std::vector<std::string> whenOn;  // the frame it is switched on, and the one after
    };
    const Case cases[] = {
        {"Start", [](GameObject& g) -> Component& { return g.AddComponent<OnlyStart>(); }, false, {"start"}},
        {"Start", [](GameObject& g) -> Component& { return g.AddComponent<OnlyStart>(); }, true, {"start"}},
        {"FixedUpdate",
         [](GameObject& g) -> Component& { return g.AddComponent<OnlyFixed>(); },
         false,
         {"fixed", "fixed"}},
        {"LateUpdate", [](GameObject& g) -> Component& { return g.AddComponent<OnlyLate>(); }, true, {"late", "late"}},
        {"Awake", [](GameObject& g) -> Component& { return g.AddComponent<OnlyWake>(); }, true, {"awake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + (c.byActivation ? " by activation" : " by enabling"));
        gTrace.clear();
        test::World w;
        GameObject& go = w.Make("A");
        if (c.byActivation) go.SetActive(false);
        Component& comp = c.add(go);
        if (!c.byActivation) comp.enabled = false;
        w.Step(3, 0.02);
        EXPECT_TRUE(gTrace.empty());
        if (c.byActivation) go.SetActive(true);
        else comp.enabled = true;
        w.Step(2, 0.02);
        EXPECT_EQ(gTrace, c.whenOn);
        gTrace.clear();
        go.Destroy();
        EXPECT_EQ(gTrace,
                  std::string(c.hook) == "Awake" ? std::vector<std::string>{"destroy"} : std::vector<std::string>{});
    }
}

struct Counter {
    static inline int value = 0;
};
struct Loader : Component {
    void Update() override {
        Counter::value++;
        SceneManager::LoadScene("Next");
    }
    void LateUpdate() override { gTrace.push_back("old.Late"); }
};

TEST(SceneLoad, HappensAtTheEndOfTheFrameAndKeepsStatics) {
    gTrace.clear();
    Counter::value = 0;
    test::World w("First");
    w.Make("L").AddComponent<Loader>();
    w.Make("Gone").AddComponent<Recorder>("Gone");
    Engine::Instance().SetSceneFactory([](const std::string& name) {
        auto s = std::make_unique<Scene>(name);
        s->CreateGameObject("N").AddComponent<Recorder>("N");
        return s;
    });
    w.Step(1);
    EXPECT_EQ(w.scene().name(), "Next");
    EXPECT_EQ(Counter::value, 1);
    std::vector<std::string> trace = {"Gone.Awake", "Gone.Start",   "Gone.Update", "old.Late",
                                      "Gone.Late",  "Gone.Destroy", "N.Awake"};
    EXPECT_EQ(gTrace, trace);
    // A factory that refuses the scene leaves the game where it was.
    Engine::Instance().SetSceneFactory(
        [](const std::string&) -> std::unique_ptr<Scene> { throw SceneLoadError("Broken.json: bad"); });
    SceneManager::LoadScene("Broken");
    w.Step(1);
    EXPECT_EQ(w.scene().name(), "Next");
}

struct Careless : Component {
    Ref<GameObject> target;
    int reached = 0;
    void Update() override {
        target->SetActive(true);
        reached++;
    }
};

TEST(MissingReference, EndsTheHookAndTheGameGoesOn) {
    gTrace.clear();
    test::World w;
    auto& careless = w.Make("C").AddComponent<Careless>();
    w.Make("R").AddComponent<Recorder>("R");
    size_t before = Log::gameLines().size();
    w.Step(3);
    EXPECT_EQ(careless.reached, 0);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "R.Update"), 3);
    EXPECT_EQ(Log::gameLines().size(), before);  // an engine note, not a game line
}

TEST(Scene, FindByTagAndPathOnlyActive) {
    test::World w;
    auto& a = w.Make("Students");
    auto& b = w.Make("Rival1", &a);
    b.tag = "Studant";
    auto& c = w.Make("Other", &a);
    c.tag = "Studant";
    EXPECT_EQ(w.scene().Find("Students/Rival1"), &b);
    EXPECT_EQ(w.scene().FindWithTag("Studant"), &b);
    b.SetActive(false);
    EXPECT_EQ(w.scene().FindWithTag("Studant"), &c);
    a.SetActive(false);
    EXPECT_EQ(w.scene().FindWithTag("Studant"), nullptr);
    EXPECT_EQ(w.scene().Find("Students/Other"), &c);
    EXPECT_FALSE(c.activeInHierarchy());
    a.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_FALSE(b.activeInHierarchy());
}

// The tag index follows every change a game makes: a retag (a student becoming a body), a
// retag back, destruction, deactivation, and objects made later, always in creation order.
TEST(Scene, TagIndexFollowsRetagsDestructionAndCreationOrder) {
    test::World w;
    auto names = [&](std::string_view tag) {
        std::string out;
        for (GameObject* o : w.scene().FindGameObjectsWithTag(tag)) out += o->name + " ";
        return out;
    };
    auto& a = w.Make("A");
    auto& b = w.Make("B");
    auto& c = w.Make("C");
    for (GameObject* o : {&c, &a, &b}) o->tag = "Studant";  // tagged out of order
    EXPECT_EQ(names("Studant"), "A B C ");
    b.tag = "Dead";
    EXPECT_EQ(names("Studant"), "A C ");
    EXPECT_EQ(names("Dead"), "B ");
    EXPECT_EQ(w.scene().FindWithTag("Dead"), &b);
    b.tag = "Studant";
    EXPECT_EQ(names("Studant"), "A B C ");
    EXPECT_EQ(names("Dead"), "");
    a.Destroy();
    c.SetActive(false);
    EXPECT_EQ(names("Studant"), "B ");
    c.SetActive(true);
    auto& d = w.Make("D");
    d.tag = "Studant";
    EXPECT_EQ(names("Studant"), "B C D ");
    // Untagged objects are found too, by a scan of the scene.
    d.tag = "Untagged";
    EXPECT_EQ(names("Studant"), "B C ");
    std::string untagged = names("Untagged");
    EXPECT_NE(untagged.find("D "), std::string::npos);
    // Assigning one object's tag to another's copies the text, not the owner.
    d.tag = b.tag;
    EXPECT_EQ(names("Studant"), "B C D ");
    EXPECT_EQ(b.tag, "Studant");
}

// Looked-up neighbours are remembered; a component added later is still found, by its own type
// and by a base type, and a type the object lacks stays absent until it is added.
struct Noisy : Recorder {
    Noisy() : Recorder("N") {}
};
TEST(GameObject, GetComponentAfterLaterAdds) {
    test::World w;
    auto& go = w.Make("A");
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.GetComponent<Waiter>(), nullptr);
    auto& waiter = go.AddComponent<Waiter>();
    EXPECT_EQ(go.GetComponent<Waiter>(), &waiter);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    auto& noisy = go.AddComponent<Noisy>();
    EXPECT_EQ(go.GetComponent<Recorder>(), &noisy);  // through its base
    EXPECT_EQ(go.GetComponent<Noisy>(), &noisy);
    EXPECT_EQ(go.GetComponent<Component>(), static_cast<Component*>(&waiter));  // the first of all
    auto& plain = go.AddComponent<Recorder>("R");
    EXPECT_EQ(go.GetComponent<Recorder>(), &noisy);  // still the first that is one
    ASSERT_EQ(go.GetComponents<Recorder>().size(), 2u);
    EXPECT_EQ(go.GetComponents<Recorder>()[1], &plain);
}

}  // namespace
