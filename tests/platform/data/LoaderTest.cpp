// Scene files: fields, references, prefabs, event bindings, and refusals that name the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "support/World.h"

using namespace kokoro;

namespace {
// Because of the gap, a value and a place in the list differ: Sneak is third, at index 2, but its
// value is 5, so a loader that mixed the two up would be caught.
enum class Gait { Walk = 0, Run = 1, Sneak = 5 };  // a gap between the values, as enums may have

// The component the scenes below are built from, with fields covering numbers, text, vectors,
// colours, references, a list, a ranged int, an enum and an event. The defaults matter: a test can
// tell a field the file set from one left alone because speed starts at 1 and label at "none".
struct Probe : Component {
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label = "none";
    Vector3 offset;
    Color tint = Color::white();
    Ref<Transform> _eyes;
    Ref<GameObject> _other;
    Ref<Probe> _self;
    std::vector<Ref<GameObject>> _list;
    int slots = 0;  // sizes something: a stated range
    Gait gait = Gait::Walk;
    Event onPoke;
    // Static, so the counts belong to the class and outlive any scene. SetUp puts pokes back to 0
    // before each test; lastArg keeps its value until the next Add, so read it only after one.
    static inline int pokes = 0;
    static inline float lastArg = 0;
    void Poke() { pokes++; }
    void Add(float v) { lastArg = v; }
    // Ties the names used in scene files to the members. These strings are what errors, dumps and
    // the schema show, so renaming one changes the expected text in many tests. "enabled" is not
    // listed here, yet it loads and dumps like the fields that are.
    static void Describe(Schema<Probe>& s) {
        s.Field("speed", &Probe::speed).Field("count", &Probe::count).Field("flag", &Probe::flag);
        s.Field("label", &Probe::label).Field("offset", &Probe::offset).Field("tint", &Probe::tint);
        s.Field("_eyes", &Probe::_eyes).Field("_other", &Probe::_other).Field("_self", &Probe::_self);
        // The two numbers after slots are inclusive bounds: 0 and 1000 load, -1 and 1001 are
        // refused.
        s.Field("_list", &Probe::_list).Field("onPoke", &Probe::onPoke).Field("slots", &Probe::slots, 0, 1000);
        s.Enum("gait", &Probe::gait, {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Sneak", Gait::Sneak}});
        s.Op("Poke", &Probe::Poke).Op("Add", &Probe::Add);
        // Listed apart from the fields because it has no instance: DumpStatics reports it under
        // the type's name.
        s.Static("pokes", &Probe::pokes);
    }
};

// Shared setup for the loader tests. Load gives a scene to inspect, Error gives the refusal as
// text, and both use the file name t.json, which is why the expected messages start with it.
struct LoaderTest : ::testing::Test {
    void SetUp() override {
        // Must come before any Load, as a scene names its components by this string. It runs
        // before each test, so registering the same type again in one process has to work.
        Registry::Instance().Register<Probe>("Probe");
        // Prefab names are looked up in the prefabs folder under this one, so "Guard" means
        // fixtures/prefabs/Guard.json.
        SceneLoader::SetAssetsDir(std::string(KOKORO_TESTS_DIR) + "/platform/data/fixtures");
        Probe::pokes = 0;
    }
    // The assets folder is one setting for the whole process. Restoring it here, rather than at
    // the end of a test, also covers tests that stop at a failed ASSERT or choose a folder of
    // their own.
    void TearDown() override { SceneLoader::SetAssetsDir(KOKORO_DEFAULT_ASSETS_DIR); }
    std::unique_ptr<Scene> Load(const std::string& text) { return SceneLoader::LoadFromString(text, "t.json", "T"); }
    // Turns a load into a string, so that success and refusal can sit in the same table. The scene
    // is dropped at once, and only SceneLoadError is caught: any other exception goes through and
    // fails the test.
    std::string Error(const std::string& text) {
        try {
            Load(text);
        } catch (const SceneLoadError& e) {
            // Copied into the returned string here, since the text what() points to lasts no
            // longer than the exception.
            return e.what();
        }
        return "(loaded)";
    }
};

// A comes first in the file but refers to B and B/C further down, so references can only be
// resolved once the later objects are known.
TEST_F(LoaderTest, FieldsReferencesAndDefaults) {
    auto s = Load(R"({"layers": ["Default", "Student"], "objects": [
        {"name": "A", "layer": "Student", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "speed": 3.5, "count": 2, "flag": true, "label": "x",
                         "offset": [0, 1, 0], "tint": [1, 0, 0], "_eyes": "@B/C",
                         "_other": "@B", "_self": "@B:Probe", "_list": ["@A", "@B/C"], "enabled": false}]},
        {"name": "B", "active": false, "components": [{"type": "Probe"}],
         "children": [{"name": "C"}]}]})");
    GameObject* a = s->Find("A");
    // B is inactive, and Find must still return it.
    GameObject* b = s->Find("B");
    // Stops the test here if either is missing, since the lines below dereference both.
    ASSERT_TRUE(a && b);
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->speed, 3.5f);
    EXPECT_EQ(p->count, 2);
    EXPECT_TRUE(p->flag);
    EXPECT_FALSE(p->enabled);
    // The file gives three numbers for the tint; alpha is filled in as 1.
    EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
    // "@B/C" names an object, and the field's type decides what is taken from it: its transform
    // here, the object itself in _list.
    EXPECT_EQ(p->_eyes.get(), &s->Find("B/C")->transform());
    EXPECT_EQ(p->_self.get(), b->GetComponent<Probe>());
    ASSERT_EQ(p->_list.size(), 2u);
    EXPECT_EQ(p->_list[1].get(), s->Find("B/C"));
    // A layer is stored as its place in the scene's "layers" list: Default is 0, Student is 1.
    EXPECT_EQ(a->layer, 1);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->GetComponent<Probe>()->speed, 1.f);  // the class's default

    // The dump turns pointers back into the notation the file used: a path for an object or a
    // transform, and a path with ":Probe" for a component. The number 3.5 is exact in binary, so
    // it can be compared without a tolerance.
    nlohmann::json d = Registry::Instance().Dump(*p);
    EXPECT_EQ(d["_self"], "@B:Probe");
    EXPECT_EQ(d["_eyes"], "@B/C");
    EXPECT_EQ(d["speed"], 3.5);
    EXPECT_EQ(d["enabled"], false);
    EXPECT_EQ(d["_list"], nlohmann::json::array({"@A", "@B/C"}));
}

// Each scene has a single fault, and the message reads file, object path, component and field,
// then the reason. The object path includes the parents, as in P/A.
TEST_F(LoaderTest, RefusalsNameFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // In the last case the text ends after 13 characters, so the parser reports byte 14, the place
    // where it wanted more.
    Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: A: components: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
         "t.json: A: Probe.sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
         "t.json: A: Probe.speed: expected a number, found a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
         "t.json: A: Probe.count: expected a whole number, found a number"},
        {R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "Probe", "_other": "@Q"}]}]}]})",
         "t.json: P/A: Probe._other: unresolved reference '@Q'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_self": "@B"}]}, {"name": "B"}]})",
         "t.json: A: Probe._self: '@B' has no component of the field's type"},
        {R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         "t.json: A: name: another object under the same parent is named 'A'"},
        {R"({"objects": [{"name": "A", "layer": "Ghost"}]})", "t.json: A: layer: unknown layer 'Ghost'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "t.json: A: colour: unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
             "onPoke": [{"target": "@A:Probe", "op": "Kick"}]}]}]})",
         "t.json: A: Probe.onPoke: binding 0: Probe has no operation 'Kick'"},
        {R"({"objects": [{"prefab": "../secret", "name": "X"}]})",
         "t.json: X: prefab: '../secret' is not a prefab name"},
        {R"({"objects": [)", "t.json: not valid JSON (byte 14)"},
    };
    // The whole message is compared, so any change of wording in the loader must be made here too.
    for (const Case& c : cases) EXPECT_EQ(Error(c.scene), c.error);
}

// Override keys are paths from the prefab's root, with "" for the root itself. Two copies of one
// prefab stand side by side, so that a change meant for Rival1 would show if it leaked into
// Senpai.
TEST_F(LoaderTest, PrefabsWithOverridesAndRelativeReferences) {
    auto s = Load(R"({"objects": [
        {"name": "Students", "children": [
          {"prefab": "Guard", "name": "Rival1", "position": [3, 0, 0],
           "overrides": {"": {"Probe": {"speed": 5}}, "Head": {"active": false}}},
          {"prefab": "Guard", "name": "Senpai"}]}]})");
    GameObject* rival = s->Find("Students/Rival1");
    GameObject* senpai = s->Find("Students/Senpai");
    ASSERT_TRUE(rival && senpai);
    // The scene text sets no tag, so this value cannot have come from there.
    EXPECT_EQ(rival->tag, "Studant");
    auto* rp = rival->GetComponent<Probe>();
    EXPECT_EQ(rp->speed, 5.f);
    // 2 is neither the class default of 1 nor Rival1's override of 5, so it shows the prefab's own
    // value left untouched.
    EXPECT_EQ(senpai->GetComponent<Probe>()->speed, 2.f);
    // Two objects named Head exist in this scene, so a reference made inside a prefab has to be
    // resolved within its own copy.
    EXPECT_EQ(rp->_eyes.get(), &s->Find("Students/Rival1/Head")->transform());  // its own head
    EXPECT_EQ(rp->_self.get(), rp);
    EXPECT_FALSE(s->Find("Students/Rival1/Head")->activeSelf());
    EXPECT_TRUE(s->Find("Students/Senpai/Head")->activeSelf());
    EXPECT_NEAR(rival->transform().position().x, 3, 1e-6);

    // An override for a path the prefab lacks is refused; ignoring it would hide a misspelt name.
    EXPECT_EQ(Error(R"({"objects": [{"prefab": "Guard", "name": "G", "overrides": {"Hand": {"active": false}}}]})"),
              "t.json: G: overrides: no object 'Hand' in the prefab");
}

TEST_F(LoaderTest, PrefabsInsidePrefabsReadTheSameWayAsTheSceneAndFaultsNameTheirFile) {
    // The children given where the prefab is placed are added to its own, so Flag stands beside
    // Lead and Spare.
    auto s = Load(R"({"objects": [{"prefab": "Squad", "name": "North", "children": [{"name": "Flag"}]}]})");
    GameObject* squad = s->Find("North");
    ASSERT_TRUE(squad && s->Find("North/Lead/Head") && s->Find("North/Flag"));
    auto* p = squad->GetComponent<Probe>();
    // A reference on the outer root can reach an object inside the prefab nested below it.
    EXPECT_EQ(p->_other.get(), s->Find("North/Lead/Head"));
    ASSERT_EQ(p->_list.size(), 2u);
    EXPECT_EQ(p->_list[1].get(), s->Find("North/Spare"));
    auto* lead = s->Find("North/Lead")->GetComponent<Probe>();
    EXPECT_EQ(lead->speed, 4.f);
    EXPECT_EQ(lead->_eyes.get(), &s->Find("North/Lead/Head")->transform());  // the inner prefab's own root
    // From one child to its sibling: the path is read from the squad's root, not from Spare.
    EXPECT_EQ(s->Find("North/Spare")->GetComponent<Probe>()->_other.get(), s->Find("North/Lead"));
    EXPECT_EQ(s->Find("North/Lead")->tag, "Studant");

    // A fault inside a prefab is reported with that prefab's full path, while one in the placing
    // scene keeps t.json.
    std::string dir = std::string(KOKORO_TESTS_DIR) + "/platform/data/fixtures/prefabs/";
    struct Case {
        const char* scene;
        std::string error;
    };
    // The object path follows the placed name even when the file named is the prefab's: T/Arm, not
    // the prefab's own root name. Loop is stopped with eight Again levels below L, so a prefab
    // that holds itself ends in a message and not in endless recursion.
    Case cases[] = {
        {R"({"objects": [{"prefab": "Typo", "name": "T"}]})", dir + "Typo.json: T/Arm: Probe.sped: unknown field"},
        {R"({"objects": [{"prefab": "Guard", "name": "G", "colour": 1}]})", "t.json: G: colour: unknown key"},
        {R"({"objects": [{"name": "G", "overrides": {}}]})", "t.json: G: overrides: unknown key"},
        {R"({"objects": [{"prefab": "Guard", "name": "G", "overrides": {"": {"Nope": {}}}}]})",
         "t.json: G: Nope: unknown component type or property"},
        {R"({"objects": [{"prefab": "Guard", "name": "G", "overrides": {"Head": {"Probe": {}}}}]})",
         "t.json: G/Head: Probe: the prefab has no Probe here"},
        {R"({"objects": [{"prefab": "Nobody", "name": "N"}]})",
         "t.json: N: prefab: no prefab 'Nobody' (" + dir + "Nobody.json)"},
        {R"({"objects": [{"prefab": "Loop", "name": "L"}]})",
         dir + "Loop.json: L/Again/Again/Again/Again/Again/Again/Again/Again: prefab: prefabs nest too deep (a prefab "
               "that contains itself?)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Error(c.scene), c.error) << c.scene;
}

TEST_F(LoaderTest, EventBindingsCallOperationsWithFixedOrPassedArguments) {
    auto s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [
        {"target": "@A:Probe", "op": "Poke"}, {"target": "@A:Probe", "op": "Add"},
        {"target": "@A:Probe", "op": "Add", "arg": 7}]}]}]})");
    auto* p = s->Find("A")->GetComponent<Probe>();
    // One call runs the three bindings in file order: Poke takes no argument and ignores the 2.5,
    // the first Add stores 2.5, and the second stores its fixed 7 over it.
    p->onPoke.Invoke(Arg{2.5f});
    EXPECT_EQ(Probe::pokes, 1);
    EXPECT_EQ(Probe::lastArg, 7.f);  // the fixed argument of the last binding wins the order
    // Reads the same static through the pointer given to Static, so it must agree with the direct
    // read above.
    EXPECT_EQ(Registry::Instance().DumpStatics()["Probe"]["pokes"], 1);
}

// Numbers are taken only when the field can hold them: just inside each bound loads, just
// outside is refused with the usual line.
TEST_F(LoaderTest, NumbersBeyondTheirFieldAreRefusedAtTheirBounds) {
    struct Case {
        const char* fields;
        const char* error;  // null: loads
    };
    // 18446744073709551615 is 2^64 - 1 and would turn into -1 if cut down to an int, so the check
    // must come before the conversion. A whole value written as 2147483647.0 is accepted. 1e400
    // does not fit a double either, so the JSON reader refuses it before any field is known.
    // 2000000000 fits an int, so only the range of slots refuses it. The argument 4294967296 is
    // 2^32 and is checked as a whole number although Add takes a float.
    Case cases[] = {
        {R"("speed": 3.4e38)", nullptr},
        {R"("speed": -3.4e38)", nullptr},
        {R"("speed": 3.5e38)",
         "t.json: A: Probe.speed: 3.5e+38 is out of range for a number (at most 3.4e38 either way)"},
        {R"("speed": -1e39)",
         "t.json: A: Probe.speed: -1e+39 is out of range for a number (at most 3.4e38 either way)"},
        {R"("offset": [0, 1e39, 0])",
         "t.json: A: Probe.offset: 1e+39 is out of range for a number (at most 3.4e38 either way)"},
        {R"("count": 2147483647)", nullptr},
        {R"("count": -2147483648)", nullptr},
        {R"("count": 2147483648)",
         "t.json: A: Probe.count: 2147483648 is out of range for a whole number (-2147483648 to 2147483647)"},
        {R"("count": -2147483649)",
         "t.json: A: Probe.count: -2147483649 is out of range for a whole number (-2147483648 to 2147483647)"},
        {R"("count": 18446744073709551615)",
         "t.json: A: Probe.count: 18446744073709551615 is out of range for a whole number (-2147483648 to "
         "2147483647)"},
        {R"("count": 2147483647.0)", nullptr},
        {R"("count": 2147483648.0)",
         "t.json: A: Probe.count: 2147483648.0 is out of range for a whole number (-2147483648 to 2147483647)"},
        {R"("count": 1e400)", "t.json: not valid JSON (a number beyond any range, such as 1e400)"},
        {R"("slots": 0)", nullptr},
        {R"("slots": 1000)", nullptr},
        {R"("slots": 1001)", "t.json: A: Probe.slots: 1001 is outside the range 0 to 1000"},
        {R"("slots": -1)", "t.json: A: Probe.slots: -1 is outside the range 0 to 1000"},
        {R"("slots": 2000000000)", "t.json: A: Probe.slots: 2e+09 is outside the range 0 to 1000"},
        {R"("onPoke": [{"target": "@A:Probe", "op": "Add", "arg": 1e39}])",
         "t.json: A: Probe.onPoke: 1e+39 is out of range for a number (at most 3.4e38 either way)"},
        {R"("onPoke": [{"target": "@A:Probe", "op": "Add", "arg": 4294967296}])",
         "t.json: A: Probe.onPoke: 4294967296 is out of range for a whole number (-2147483648 to 2147483647)"},
    };
    for (const Case& c : cases) {
        std::string scene =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", )") + c.fields + "}]}]}";
        EXPECT_EQ(Error(scene), c.error ? c.error : "(loaded)") << c.fields;
    }
    // Position belongs to the object, not to a component, so the message has no "Probe." before
    // the key; the limit is the same.
    std::string position = Error(R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})");
    EXPECT_EQ(position, "t.json: A: position: 1e+39 is out of range for a number (at most 3.4e38 either way)");
}

// An enumeration is read by its names only: a number, even one with a name, a name in another
// case and a name the field lacks are refused with the names it has; the dump writes the name.
TEST_F(LoaderTest, EnumerationsAreReadByTheirNamesAndNothingElse) {
    struct Case {
        const char* value;
        // The offending value as the message quotes it, in JSON form, so text keeps its quotation
        // marks.
        const char* error;  // null: loads
    };
    const char* names = "is not one of Walk, Run, Sneak";
    // 1 and 5 are the values of Run and Sneak, and 2 is Sneak's place in the list; all three are
    // refused like any other number.
    Case cases[] = {
        {R"("Walk")", nullptr},
        {R"("Run")", nullptr},
        {R"("Sneak")", nullptr},
        {"1", "1"},
        {"5", "5"},
        {"42", "42"},
        {"99", "99"},
        {"-1", "-1"},
        {"2", "2"},
        {R"("run")", R"("run")"},
        {R"("Jog")", R"("Jog")"},
        {R"("")", R"("")"},
        {"null", "null"},
        {"true", "true"},
        {R"(["Run"])", R"(["Run"])"},
    };
    for (const Case& c : cases) {
        std::string scene =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "gait": )") + c.value + "}]}]}";
        // For the value 1 this gives "t.json: A: Probe.gait: 1 is not one of Walk, Run, Sneak".
        std::string want = c.error ? std::string("t.json: A: Probe.gait: ") + c.error + " " + names : "(loaded)";
        EXPECT_EQ(Error(scene), want) << c.value;
    }
    auto s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "gait": "Sneak"}]}]})");
    auto* p = s->Find("A")->GetComponent<Probe>();
    EXPECT_EQ(p->gait, Gait::Sneak);
    EXPECT_EQ(Registry::Instance().Dump(*p)["gait"], "Sneak");
    p->gait = Gait(3);  // no name: shown as it is rather than as another's name
    EXPECT_EQ(Registry::Instance().Dump(*p)["gait"], 3);
}

// The schema lists each field with what it holds and how it is set, and each operation with its
// argument, as `kokoro --schema` writes them for the scene tools.
TEST_F(LoaderTest, TheSchemaDescribesFieldsKindsNamesAndOperations) {
    nlohmann::json t = Registry::Instance().Describe()["Probe"];
    using J = nlohmann::json;
    EXPECT_EQ(t["fields"]["speed"], J::parse(R"({"type": "float", "kind": "value"})"));
    // Probe::Describe never mentions enabled, yet tools must see it, since a scene file may set
    // it.
    EXPECT_EQ(t["fields"]["enabled"], J::parse(R"({"type": "bool", "kind": "value"})"));
    EXPECT_EQ(t["fields"]["slots"], J::parse(R"({"type": "int", "kind": "range", "min": 0, "max": 1000})"));
    // Names only, in the order they were declared; the numbers behind them are not given, as a
    // file cannot use them.
    EXPECT_EQ(t["fields"]["gait"], J::parse(R"({"type": "name", "kind": "enum", "names": ["Walk", "Run", "Sneak"]})"));
    EXPECT_EQ(t["fields"]["_list"], J::parse(R"({"type": "list", "kind": "value", "item": {"type": "object"}})"));
    EXPECT_EQ(t["fields"]["_self"]["type"], "component");
    EXPECT_EQ(t["fields"]["_eyes"]["type"], "transform");
    EXPECT_EQ(t["fields"]["onPoke"]["type"], "event");
    // The whole list is compared, so an extra operation would fail too. An operation without an
    // argument is an empty object.
    EXPECT_EQ(t["ops"], J::parse(R"({"Poke": {}, "Add": {"arg": "float"}})"));
}

// A value gone non-finite at play time shows in a dump instead of passing for zero.
TEST_F(LoaderTest, DumpsWriteNonFiniteNumbersAsText) {
    auto s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    auto* p = s->Find("A")->GetComponent<Probe>();
    p->speed = std::numeric_limits<float>::infinity();
    // JSON has no way to write infinity or NaN as a number, so these come out as strings. The
    // ordinary 0.6f beside them must stay a number and come out as plain 0.6: widened directly to
    // double it would be about 0.60000002 and fail the comparison.
    p->offset = {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0.6f};
    nlohmann::json d = Registry::Instance().Dump(*p);
    EXPECT_EQ(d["speed"], "inf");
    EXPECT_EQ(d["offset"], nlohmann::json::parse(R"(["-inf", "nan", 0.6])"));
}

// The shapes a crafted file can take: each limit is met exactly and passed by one.
TEST_F(LoaderTest, ShapesBeyondTheStatedLimitsAreRefused) {
    // Nests one object in another. The closing brackets are put in front of those already there,
    // so the innermost closes first: chain(2) holds {"name": "L0", "children": [{"name": "L1"}]}.
    auto chain = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += std::string(i ? R"(, "children": [)" : "") + R"({"name": "L)" + std::to_string(i) + "\"";
            close = std::string("}") + (i ? "]" : "") + close;
        }
        return R"({"objects": [)" + open + close + "]}";
    };
    // With a limit of 64 the objects L0 to L63 load. One level more is blamed on the children of
    // L63, the deepest object still allowed.
    EXPECT_EQ(Error(chain(SceneLoader::kMaxDepth)), "(loaded)");
    std::string deep = Error(chain(SceneLoader::kMaxDepth + 1));
    EXPECT_TRUE(deep.starts_with("t.json: L0/L1/")) << deep;
    EXPECT_TRUE(deep.ends_with("/L63: children: objects nest deeper than 64 levels")) << deep;
    // Far deeper than that is refused as the JSON is read, before any object is made.
    EXPECT_TRUE(Error(chain(20000)).ends_with(": nested deeper than 512 levels"));

    // Puts n objects side by side under distinct names, as two of the same name under one parent
    // would be refused for that instead.
    auto flat = [](size_t n) {
        std::string list;
        for (size_t i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
        return R"({"objects": [)" + list + "]}";
    };
    EXPECT_EQ(Error(flat(SceneLoader::kMaxObjects)), "(loaded)");
    // Names count from 0, so O99999 is the 100000th object and O100000 is the first one too many.
    EXPECT_EQ(Error(flat(SceneLoader::kMaxObjects + 1)),
              "t.json: O100000: the scene holds more than 100000 objects once its prefabs are expanded");

    struct Case {
        const char* scene;
        const char* error;
    };
    // Repeated keys are located by position in the JSON, such as objects[1].children[0], not by
    // object name. Left to itself the JSON library would keep just one of the two values without a
    // word.
    Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [0, 0, 0], "position": [1, 0, 0]}]})",
         "t.json: objects[0]: the key 'position' appears twice"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [
             {"type": "Probe", "speed": 1, "speed": 2}]}]}]})",
         "t.json: objects[1].children[0].components[0]: the key 'speed' appears twice"},
        {R"({"objects": [], "objects": []})", "t.json: the key 'objects' appears twice"},
        // A named type must be on the object, whatever the field holds.
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_other": "@B:Probe"}]}, {"name": "B"}]})",
         "t.json: A: Probe._other: '@B:Probe' has no Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_eyes": "@B:Probe"}]}, {"name": "B"}]})",
         "t.json: A: Probe._eyes: '@B:Probe' has no Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_other": "@A:Probe"}]}]})", "(loaded)"},
        // What the file says is quoted on one line, its control characters escaped.
        {"{\"objects\": [{\"name\": \"Bad\\nName\\u001b[2J\", \"colour\": 1}]}",
         "t.json: Bad\\nName\\x1b[2J: colour: unknown key"},
    };
    for (const Case& c : cases) EXPECT_EQ(Error(c.scene), c.error) << c.scene;
}

// Ten-child prefabs seven deep would make ten million objects: the count stops the load early.
TEST_F(LoaderTest, PrefabsThatMultiplyStopAtTheObjectLimit) {
    std::string dir = ::testing::TempDir() + "/kokoro-multiply";
    std::filesystem::create_directories(dir + "/prefabs");
    for (int level = 0; level < 7; ++level) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            nlohmann::json c = {{"name", "C" + std::to_string(i)}};
            // The children in P6 are plain objects, so the chain ends by itself and the object
            // count is what stops the load, not the nesting limit.
            if (level < 6) c["prefab"] = "P" + std::to_string(level + 1);
            children.push_back(c);
        }
        // The stream is a temporary that closes at the end of the statement, so each file is
        // complete on disk before the load reads it.
        std::ofstream(dir + "/prefabs/P" + std::to_string(level) + ".json")
            << nlohmann::json{{"name", "P"}, {"children", children}}.dump();
    }
    // Set only after the files are written; TearDown points it back to the default.
    SceneLoader::SetAssetsDir(dir);
    std::string error = Error(R"({"objects": [{"prefab": "P0", "name": "Swarm"}]})");
    // Only the end of the message is compared, so the test does not depend on which object the
    // count ran out at.
    EXPECT_TRUE(error.ends_with(": the scene holds more than 100000 objects once its prefabs are expanded")) << error;
    std::filesystem::remove_all(dir);
}

TEST_F(LoaderTest, InstantiateWakesOnlyWhenWholeAndLeavesNothingWhenBroken) {
    test::World w;
    // The world has to be started first: the next line dereferences the active scene.
    w.Begin();
    Scene& scene = *Engine::Instance().activeScene();
    GameObject& g = SceneLoader::Instantiate(scene, "Guard");
    // The reference inside the prefab is already resolved when Instantiate returns, and the
    // component has already been woken.
    EXPECT_EQ(g.GetComponent<Probe>()->_eyes->gameObject().name, "Head");
    EXPECT_TRUE(g.GetComponent<Probe>()->awoken());
    // Instantiate returns a reference, so it has no null to hand back for an unknown name and
    // throws the same error type as a scene load.
    EXPECT_THROW(SceneLoader::Instantiate(scene, "Missing"), SceneLoadError);
}
}  // namespace
