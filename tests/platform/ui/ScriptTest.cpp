// The headless script's click and set: what they do, and the errors a script writer meets.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiTypes.h"

using namespace kokoro;
using kokoro::testing::UiFixture;

namespace {
// Records the operations the widgets' bindings call.
class MenuProbe : public Component {
public:
    // All three fields start at values the scene test does not expect, so an operation that did
    // not run shows up: 0 against one or two resumes, 0 against a fov of 55, an empty name against
    // two spaces.
    int resumes = 0;
    float fov = 0;
    std::string name;
    void Resume() { ++resumes; }
    void SwitchFOV(float v) { fov = v; }
    void EnterName(std::string n) { name = std::move(n); }
    // Gives each method the name a scene file calls it by: the "op" strings in the JSON below have
    // to match these exactly, or the binding has nothing to reach.
    static void Describe(Schema<MenuProbe>& s) {
        s.Field("resumes", &MenuProbe::resumes)
            .Op("Resume", &MenuProbe::Resume)
            .Op("SwitchFOV", &MenuProbe::SwitchFOV)
            .Op("EnterName", &MenuProbe::EnterName);
    }
};
}  // namespace

class ScriptTest : public UiFixture {};

// The rows of this table are one running sequence over the same widgets. Each setup changes just
// what differs from the state the row before left, so a row cannot be moved or dropped without
// checking its neighbours.
TEST_F(ScriptTest, ErrorsNameTheControlAndWhyItCannotBeUsed) {
    auto& button = Add<Button>("Resume", 0, 0, 100, 50);
    auto& slider = Add<Slider>("Fov", 0, 100, 200, 40);
    // The range is set to values the error text must quote back: 120 is refused with "20 to 90" in
    // the message.
    slider.minValue = 20;
    slider.maxValue = 90;
    slider.wholeNumbers = true;
    auto& toggle = Add<Toggle>("InvertY", 0, 200, 200, 40);
    auto& drop = Add<Dropdown>("Resolution", 0, 300, 200, 40);
    // Two options make index 1 the last valid one and "2" the first that is out of range.
    drop.options = {"800x480", "1280x720"};
    Add<Text>("Label", 0, 400, 200, 40);
    int clicks = 0;
    button.onClick.AddListener([&](const Arg&) { ++clicks; });

    // For clicks the value is ignored, and errorHas is looked at only in rows that expect a
    // failure.
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::string path;
        bool isClick;
        std::string value;
        bool ok;
        std::string errorHas;
    } cases[] = {
        {"click", [] {}, "Canvas/Resume", true, "", true, ""},
        {"click a label", [] {}, "Canvas/Label", true, "", false, "has no Button"},
        {"click locked", [&] { button.interactable = false; }, "Canvas/Resume", true, "", false, "not interactable"},
        {"click disabled",
         [&] {
             // Lifts the lock of the previous row, so that being disabled is the one reason left
             // to refuse the click.
             button.interactable = true;
             button.enabled = false;
         },
         "Canvas/Resume", true, "", false, "disabled"},
        {"click hidden",
         [&] {
             button.enabled = true;
             button.gameObject().SetActive(false);
         },
         "Canvas/Resume", true, "", false, "inactive"},
        {"click under a hidden canvas",
         [&] {
             // The button itself is active and enabled again here, so the refusal can come only
             // from its canvas. The search is case-sensitive, so the "Canvas" in the path does not
             // satisfy the expected "canvas".
             button.gameObject().SetActive(true);
             canvas->enabled = false;
         },
         "Canvas/Resume", true, "", false, "canvas"},
        {"set slider", [&] { canvas->enabled = true; }, "Canvas/Fov", false, "55", true, ""},
        {"slider text", [] {}, "Canvas/Fov", false, "wide", false, "not a number"},
        {"slider trailing junk", [] {}, "Canvas/Fov", false, "55x", false, "not a number"},
        {"slider range", [] {}, "Canvas/Fov", false, "120", false, "outside the slider's range 20 to 90"},
        {"slider whole", [] {}, "Canvas/Fov", false, "55.5", false, "whole number"},
        {"set toggle", [] {}, "Canvas/InvertY", false, "off", true, ""},
        {"toggle word", [] {}, "Canvas/InvertY", false, "maybe", false, "true or false"},
        {"dropdown index", [] {}, "Canvas/Resolution", false, "1", true, ""},
        {"dropdown text", [] {}, "Canvas/Resolution", false, "800x480", true, ""},
        {"dropdown range", [] {}, "Canvas/Resolution", false, "2", false, "does not exist"},
        {"dropdown unknown", [] {}, "Canvas/Resolution", false, "4K", false, "neither"},
        {"set a label", [] {}, "Canvas/Label", false, "x", false, "has no Slider"},
        {"set locked", [&] { toggle.interactable = false; }, "Canvas/InvertY", false, "on", false, "not interactable"},
    };
    for (const auto& c : cases) {
        c.setup();
        // The path is looked up after the setup, and it must resolve even for the row that has
        // just made the button inactive: the refusal is to come from the click, not from the
        // lookup.
        GameObject* go = scene->Find(c.path);
        ASSERT_NE(go, nullptr) << c.path;
        std::string error;
        bool ok = c.isClick ? ui::ScriptClick(*go, error) : ui::ScriptSet(*go, c.value, error);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << error;
        if (!c.ok) {
            // A refusal has to carry both the reason and the full path, so that a script with many
            // steps shows which control failed and why.
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.what << ": " << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
        }
    }
    // Counted over the whole table: the first row clicks once, and the five refused clicks must
    // add nothing.
    EXPECT_EQ(clicks, 1);
    // The refused values "wide", "55x", "120" and "55.5" came after the 55 and must leave it
    // untouched, with no clamping or rounding on the way.
    EXPECT_EQ(slider.value, 55);
    // "off" went through, while the later "on" met a locked toggle and must not have changed it.
    EXPECT_FALSE(toggle.isOn);
    // Index 1 was set first, then the text "800x480" chose option 0; the refused "2" and "4K"
    // leave it there.
    EXPECT_EQ(drop.value, 0);
}

// A menu from a scene file: the widgets' fields and bindings load by name, and the script's
// click and set reach the bound operations.
TEST_F(ScriptTest, SceneBindingsRunFromScriptClicksAndSets) {
    // The file names its component types as strings, so the widget types and the probe are
    // registered before it is loaded.
    RegisterUiTypes();
    Registry::Instance().Register<MenuProbe>("MenuProbe");
    const char* text = R"({
      "objects": [
        { "name": "Menu", "components": [ { "type": "MenuProbe" } ] },
        { "name": "Canvas", "components": [
            { "type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5 },
            { "type": "RectTransform" } ],
          "children": [
            { "name": "Resume", "components": [
                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [320, 96] },
                { "type": "Button", "label": "Resume",
                  "onClick": [ { "target": "@Menu:MenuProbe", "op": "Resume" } ] } ] },
            { "name": "Fov", "components": [
                { "type": "RectTransform", "anchoredPosition": [0, -150], "sizeDelta": [400, 40] },
                { "type": "Slider", "minValue": 20, "maxValue": 90, "value": 40,
                  "onValueChanged": [ { "target": "@Menu:MenuProbe", "op": "SwitchFOV" } ] } ] },
            { "name": "Name", "components": [
                { "type": "RectTransform", "anchoredPosition": [0, 150], "sizeDelta": [400, 60] },
                { "type": "InputField", "characterLimit": 12,
                  "onEndEdit": [ { "target": "@Menu:MenuProbe", "op": "EnterName" } ] } ] } ] } ] })";
    std::unique_ptr<Scene> s;
    try {
        s = SceneLoader::LoadFromString(text, "menu.json", "Menu");
    } catch (const std::exception& e) {
        // FAIL leaves the test at once, so nothing below runs with an empty scene pointer.
        FAIL() << e.what();
    }
    // Taken before the move, which leaves s empty. The fixture's scene and canvas pointers belong
    // to the scene being replaced, so everything from here on goes through this one.
    Scene* loaded = s.get();
    Engine::Instance().SetScene(std::move(s));
    auto* probe = loaded->Find("Menu")->GetComponent<MenuProbe>();
    std::string error;
    ASSERT_TRUE(ui::ScriptClick(*loaded->Find("Canvas/Resume"), error)) << error;
    ASSERT_TRUE(ui::ScriptSet(*loaded->Find("Canvas/Fov"), "55", error)) << error;
    // The operation is bound to onEndEdit, not to a change event, so setting a field from a script
    // has to finish the edit as well as store the text.
    ASSERT_TRUE(ui::ScriptSet(*loaded->Find("Canvas/Name"), "  ", error)) << error;
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_EQ(probe->fov, 55);
    EXPECT_EQ(probe->name, "  ");  // passed on exactly as typed

    // The same click by pointer, at the button's place on a screen twice the reference size.
    Screen::SetHeadlessSize(2560, 1440);
    auto& ui = loaded->GetSystem<UiSystem>();
    // The button is centred on (1280, 720) and 320 units wide. At scale 2 its right edge is at
    // 1280 + 320 = 1600, so x = 1580 hits; at scale 1 the edge would be at 1440 and the press
    // would miss.
    ui.PointerDown(0, {1280 + 300, 720});  // inside: the button is 640 px wide there
    ui.PointerUp(0, {1280 + 300, 720});
    EXPECT_EQ(probe->resumes, 2);
}
