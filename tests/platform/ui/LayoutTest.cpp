// The anchored-rect layout and the canvas's scaling from its reference resolution.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace kokoro;
using kokoro::testing::UiFixture;

namespace {
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}
}  // namespace

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScaleFollowsWidthHeightOrABlend) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        int w, h;
        float scale;
    } cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1280, 720, 1},
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2560, 1440, 2},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 2560, 720, 2},     // width only
        {CanvasScaleMode::ScaleWithScreenSize, 1, 2560, 720, 1},     // height only
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2560, 360, 1},  // 2x wide, half tall: geometric mean
        {CanvasScaleMode::ConstantPixelSize, 0.5f, 2560, 1440, 1},
    };
    for (const auto& c : cases) {
        canvas->uiScaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        Screen::SetHeadlessSize(c.w, c.h);
        EXPECT_NEAR(canvas->currentScale(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

// One layout of a pause panel, seen at the reference size and at twice it.
TEST_F(LayoutTest, AnchoredRectsAtTwoResolutions) {
    GameObject& panelGo = scene->CreateGameObject("Panel", canvasObject);
    auto& panel = panelGo.AddComponent<RectTransform>();
    panel.anchorMin = {0.25f, 0.1f};  // stretched over the middle half of the width
    panel.anchorMax = {0.75f, 0.9f};
    panel.sizeDelta = {-40, -20};  // inset 20 left/right, 10 top/bottom
    panel.anchoredPosition = {0, 0};

    GameObject& titleGo = scene->CreateGameObject("Title", &panelGo);
    auto& title = titleGo.AddComponent<RectTransform>();
    title.anchorMin = {0, 1};  // top strip of the panel
    title.anchorMax = {1, 1};
    title.pivot = {0.5f, 1};
    title.sizeDelta = {0, 60};
    title.anchoredPosition = {0, -10};

    GameObject& iconGo = scene->CreateGameObject("Icon", &panelGo);
    auto& icon = iconGo.AddComponent<RectTransform>();
    icon.anchorMin = icon.anchorMax = {1, 0};  // pinned to the bottom-right corner
    icon.pivot = {1, 0};
    icon.sizeDelta = {50, 40};
    icon.anchoredPosition = {-5, 5};

    // 1280 x 720 (the reference): panel x 320+20..960-20, y 72+10..648-10.
    ExpectRect(panel.screenRect(), 340, 82, 600, 556, "panel 720p");
    ExpectRect(title.screenRect(), 340, 638 - 10 - 60, 600, 60, "title 720p");
    ExpectRect(icon.screenRect(), 940 - 5 - 50, 82 + 5, 50, 40, "icon 720p");

    // 2560 x 1440: anchors follow the screen, unit sizes double.
    Screen::SetHeadlessSize(2560, 1440);
    ExpectRect(panel.screenRect(), 640 + 40, 144 + 20, 1280 - 80, 1152 - 40, "panel 1440p");
    ExpectRect(title.screenRect(), 680, 1276 - 20 - 120, 1200, 120, "title 1440p");
    ExpectRect(icon.screenRect(), 1880 - 10 - 100, 164 + 10, 100, 80, "icon 1440p");
    // The rect in canvas units does not change with the screen.
    ExpectRect(icon.rect(), 600 - 5 - 50, 5, 50, 40, "icon units");
}

// A canvas nested in a panel of another lays out what lies on it with its own scale, through an
// object without a rect between; the panel's own children keep the outer canvas's scale.
TEST_F(LayoutTest, ANestedCanvasScalesWhatLiesOnItWithItsOwnScale) {
    GameObject& panelGo = scene->CreateGameObject("Panel", canvasObject);
    auto& panel = panelGo.AddComponent<RectTransform>();
    panel.anchorMin = {0, 0};
    panel.anchorMax = {0.5f, 0.5f};
    panel.sizeDelta = {0, 0};
    GameObject& innerGo = scene->CreateGameObject("Inner", &panelGo);
    auto& inner = innerGo.AddComponent<Canvas>();
    inner.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    innerGo.AddComponent<RectTransform>();
    GameObject& group = scene->CreateGameObject("Group", &innerGo);  // no rect of its own
    GameObject& badgeGo = scene->CreateGameObject("Badge", &group);
    auto& badge = badgeGo.AddComponent<RectTransform>();
    badge.anchorMin = badge.anchorMax = badge.pivot = {0, 0};
    badge.sizeDelta = {50, 40};
    badge.anchoredPosition = {10, 10};
    GameObject& tagGo = scene->CreateGameObject("Tag", &panelGo);
    auto& tag = tagGo.AddComponent<RectTransform>();
    tag.anchorMin = tag.anchorMax = tag.pivot = {0, 0};
    tag.sizeDelta = {50, 40};
    tag.anchoredPosition = {10, 10};

    Screen::SetHeadlessSize(2560, 1440);
    EXPECT_EQ(badge.canvas(), &inner);
    EXPECT_NEAR(badge.scaleFactor(), 1, 1e-4f);
    ExpectRect(badge.screenRect(), 10, 10, 50, 40, "badge on the inner canvas");
    EXPECT_NEAR(tag.scaleFactor(), 2, 1e-4f);
    ExpectRect(tag.screenRect(), 20, 20, 100, 80, "tag on the panel");
}

TEST_F(LayoutTest, ScreenPositionMovesThePivotWhateverTheAnchors) {
    auto& img = Add<Image>("Marker", 0, 0, 60, 60);
    auto& rt = *img.rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    Screen::SetHeadlessSize(2560, 1440);
    rt.SetScreenPosition({100, 200});
    EXPECT_NEAR(rt.screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(rt.screenPosition().y, 200, 1e-3f);
    ExpectRect(rt.screenRect(), 100 - 60, 200 - 60, 120, 120, "marker");
}

// The player's interface size multiplies the canvas's own scale: a corner widget and a centred
// one grow about their anchors, on the reference screen and on one twice its size, and a press
// lands on the widget where it is drawn.
TEST_F(LayoutTest, InterfaceSizeMultipliesTheCanvasScale) {
    auto& corner = Add<Button>("Corner", 20, 30, 100, 50);
    GameObject& midGo = scene->CreateGameObject("Middle", canvasObject);
    auto& mid = midGo.AddComponent<RectTransform>();
    mid.anchoredPosition = {40, -20};
    mid.sizeDelta = {200, 100};
    struct Case {
        float ui;
        int w, h;
    } cases[] = {{1, 1280, 720}, {1.25f, 1280, 720},  {1.5f, 1280, 720},
                 {2, 1280, 720}, {1.25f, 2560, 1440}, {2, 2560, 1440}};
    for (const auto& c : cases) {
        Screen::SetHeadlessSize(c.w, c.h);
        Canvas::SetInterfaceScale(c.ui);
        float k = c.ui * float(c.w) / 1280.f;
        std::string what = std::to_string(c.ui) + " on " + std::to_string(c.w);
        EXPECT_NEAR(canvas->currentScale(), k, 1e-4f) << what;
        ExpectRect(corner.rectTransform()->screenRect(), 20 * k, 30 * k, 100 * k, 50 * k, what);
        ExpectRect(mid.screenRect(), c.w / 2.f + (40 - 100) * k, c.h / 2.f + (-20 - 50) * k, 200 * k, 100 * k, what);
        EXPECT_EQ(ui().HitTest({(20 + 99) * k, (30 + 49) * k}), &corner) << what;
        EXPECT_EQ(ui().HitTest({(20 + 101) * k, 40 * k}), nullptr) << what;
    }
    // Nothing sensible to scale by counts as 100 %.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Canvas::SetInterfaceScale(bad);
        EXPECT_FLOAT_EQ(Canvas::interfaceScale(), 1.f) << bad;
    }
}

// A card that the interface size (or a screen too small for it) would push past the screen is
// cut down to 96 % of it, with what lies on it, and kept on the screen; one just inside keeps the
// full size, and rects stretched over their parent are never cut.
TEST_F(LayoutTest, APanelTooLargeForTheScreenIsCutDownToFitIt) {
    GameObject& cardGo = scene->CreateGameObject("Card", canvasObject);
    auto& card = cardGo.AddComponent<RectTransform>();
    card.anchoredPosition = {0, -20};
    GameObject& labelGo = scene->CreateGameObject("Label", &cardGo);
    auto& label = labelGo.AddComponent<RectTransform>();
    label.anchorMin = label.anchorMax = label.pivot = {0, 1};
    label.anchoredPosition = {10, -10};
    label.sizeDelta = {100, 40};

    const float room = 720 * RectTransform::kFitShare;  // 691.2 px
    struct Case {
        float ui, height, scale;  // the card's height in units, the scale it lays out with
    } cases[] = {
        {1.25f, 552, 1.25f},       // 690 px: fits
        {1.25f, 554, room / 554},  // 692.5 px: cut
        {2, 345, 2},               // 690 px
        {2, 346, room / 346},      // 692 px
        {2, 680, room / 680},      // the settings card
        {1, 1000, room / 1000},    // too tall at 100 %: cut below the canvas's own scale too
        {1.5f, 1000, room / 1000},
    };
    for (const auto& c : cases) {
        Canvas::SetInterfaceScale(c.ui);
        card.sizeDelta = {300, c.height};
        std::string what = std::to_string(c.ui) + " x " + std::to_string(c.height);
        EXPECT_NEAR(card.scaleFactor(), c.scale, 1e-4f) << what;
        Rect r = card.screenRect();
        EXPECT_NEAR(r.height, c.height * c.scale, 1e-2f) << what;
        EXPECT_NEAR(r.width, 300 * c.scale, 1e-2f) << what;
        if (c.scale < c.ui && r.height <= 720) {  // a card cut to fit lies wholly on the screen
            EXPECT_GE(r.y, -1e-3f) << what;
            EXPECT_LE(r.y + r.height, 720 + 1e-3f) << what;
        }
        // What lies on the card is laid out with the card's scale.
        EXPECT_NEAR(label.scaleFactor(), c.scale, 1e-4f) << what;
        ExpectRect(label.screenRect(), r.x + 10 * c.scale, r.y + r.height - 50 * c.scale, 100 * c.scale, 40 * c.scale,
                   what);
    }

    // A shade stretched over the whole screen keeps the canvas's scale at any size.
    GameObject& shadeGo = scene->CreateGameObject("Shade", canvasObject);
    auto& shade = shadeGo.AddComponent<RectTransform>();
    shade.anchorMin = {0, 0};
    shade.anchorMax = {1, 1};
    shade.sizeDelta = {0, 0};
    Canvas::SetInterfaceScale(2);
    EXPECT_FLOAT_EQ(shade.scaleFactor(), 2.f);
    ExpectRect(shade.screenRect(), 0, 0, 1280, 720, "shade");
}

// A corner card with a share of its own stops at that share of the screen's width as the
// interface size grows (and is never cut at 100 %), so that it leaves room beside it in a row.
TEST_F(LayoutTest, ACardWithItsOwnShareStopsThere) {
    auto& card = Add<Button>("Objective", 24, 600, 380, 78);
    card.rectTransform()->fitShare = 0.4f;
    const float room = 1280 * 0.4f;  // 512 px: 380 units at 134.7 %
    struct Case {
        float ui, scale;
    } cases[] = {{1, 1}, {1.34f, 1.34f}, {1.35f, room / 380}, {2, room / 380}};
    for (const auto& c : cases) {
        Canvas::SetInterfaceScale(c.ui);
        EXPECT_NEAR(card.rectTransform()->scaleFactor(), c.scale, 1e-4f) << c.ui;
        EXPECT_NEAR(card.rectTransform()->screenRect().width, 380 * c.scale, 1e-2f) << c.ui;
    }
}

// A press goes to the front-most widget that takes presses where it lands, as the draw order has
// them: canvases by sortingOrder, then hierarchy order, a nested canvas in its own turn. Checked
// across the screen as the pointer moves, and again after the interface changes under it.
TEST_F(LayoutTest, HitTestFindsTheFrontMostWidgetOfTheDrawOrder) {
    auto& back = Add<Button>("Back", 0, 0, 300, 300);
    auto& child = Add<Button>("Child", 100, 100, 100, 100, &back.gameObject());
    Add<Image>("Picture", 150, 150, 300, 300).raycastTarget = false;  // drawn over, takes nothing
    GameObject& nestedGo = scene->CreateGameObject("Nested", canvasObject);
    auto& nested = nestedGo.AddComponent<Canvas>();
    nestedGo.AddComponent<RectTransform>();
    nested.sortingOrder = -1;  // drawn before its parent canvas, so behind it
    auto& under = Add<Button>("Under", 50, 50, 100, 100, &nestedGo);
    GameObject& topGo = scene->CreateGameObject("Top");
    auto& top = topGo.AddComponent<Canvas>();
    topGo.AddComponent<RectTransform>();
    top.sortingOrder = 1;
    auto& front = Add<Button>("Front", 250, 250, 200, 200, &topGo);

    auto reference = [&](Vector2 p) -> Widget* {
        Widget* hit = nullptr;
        for (Widget* w : ui().DrawOrder())
            if (w->BlocksPointer() && w->screenRect().Contains(p)) hit = w;
        return hit;
    };
    auto sweep = [&](const char* what) {
        for (float x = -5; x <= 500; x += 7.5f)
            for (float y = -5; y <= 500; y += 7.5f) {
                Vector2 p{x, y};
                ASSERT_EQ(ui().HitTest(p), reference(p)) << what << " at " << x << ", " << y;
            }
    };
    struct Case {
        const char* what;
        Vector2 p;
        Widget* expect;
    } cases[] = {
        {"the child over its parent", {150, 150}, &child},
        {"the parent beside its child", {50, 250}, &back},
        {"the parent over the nested canvas behind", {75, 75}, &back},
        {"the top canvas over both", {275, 275}, &front},
        {"through the picture to nothing", {400, 200}, nullptr},
        {"just outside the top canvas's button", {249, 260}, &back},
    };
    for (const Case& c : cases) EXPECT_EQ(ui().HitTest(c.p), c.expect) << c.what;
    sweep("as built");

    back.gameObject().SetActive(false);  // the parent and its child go: the nested canvas shows
    EXPECT_EQ(ui().HitTest({75, 75}), &under);
    EXPECT_EQ(ui().HitTest({175, 175}), nullptr);
    sweep("parent hidden");
    back.gameObject().SetActive(true);
    top.sortingOrder = -2;  // the top canvas goes to the back
    EXPECT_EQ(ui().HitTest({275, 275}), &back);
    EXPECT_EQ(ui().HitTest({400, 400}), &front);
    sweep("top canvas sent back");
    nested.sortingOrder = 5;
    EXPECT_EQ(ui().HitTest({75, 75}), &under);
    sweep("nested canvas brought forward");
}

namespace {
struct Plain : Component {};  // no widget
struct Press : Button {};     // a widget of a type of its own, derived from one
struct Marker : Component {
    int n = 0;
};  // no widget, asked after widget types were met
}  // namespace

// Which components are widgets is told once per type: a plain component never takes a press or
// hides the widget beside it, a type derived from a widget is one, whatever order they come in.
TEST_F(LayoutTest, HitTestTellsWidgetsFromOtherComponentsOfEveryType) {
    auto& plainFirst = Add<Plain>("PlainFirst", 0, 0, 100, 100);
    auto& button = plainFirst.gameObject().AddComponent<Button>();
    auto& press = Add<Press>("Press", 200, 0, 100, 100);
    press.gameObject().AddComponent<Plain>();                  // after the widget on its object
    auto& marker = Add<Marker>("MarkerOnly", 0, 0, 400, 400);  // in front of both, over them, takes nothing
    struct Case {
        const char* what;
        Vector2 p;
        Widget* expect;
    } cases[] = {
        {"a button behind a plain component", {50, 50}, &button},
        {"a derived widget with a plain one after it", {250, 50}, &press},
        {"only plain components", {150, 300}, nullptr},
    };
    for (int round = 0; round < 2; ++round)  // the second round answers from what the first learned
        for (const Case& c : cases) EXPECT_EQ(ui().HitTest(c.p), c.expect) << c.what << ", round " << round;
    std::vector<Widget*> drawn = ui().DrawOrder();
    EXPECT_EQ(drawn, (std::vector<Widget*>{&button, &press}));
    // A widget type first met now, on the object of plain components, in front.
    auto& toggle = Add<Toggle>("Late", 0, 0, 60, 60, &marker.gameObject());
    EXPECT_EQ(ui().HitTest({30, 30}), &toggle);
    EXPECT_EQ(ui().HitTest({70, 70}), &button);
}
