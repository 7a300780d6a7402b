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

// A banner along the bottom edge keeps its strip: every other canvas lays out above it. A card
// that fits what is left keeps its size and is moved up clear of the banner; one a unit taller
// than 96 % of it is cut down. The banner keeps its served size at any interface size, a
// full-screen card lays out over the strip, and a hidden banner gives the strip back.
TEST_F(LayoutTest, ABannersStripIsKeptAndTheRestLaysOutAboveIt) {
    GameObject& bannerGo = scene->CreateGameObject("Banner");
    auto& banner = bannerGo.AddComponent<Canvas>();
    banner.reservesScreenEdge = true;
    banner.followsInterfaceSize = false;
    bannerGo.AddComponent<RectTransform>();
    GameObject& stripGo = scene->CreateGameObject("Strip", &bannerGo);
    auto& strip = stripGo.AddComponent<RectTransform>();
    strip.anchorMin = strip.anchorMax = {0.5f, 0};
    strip.pivot = {0.5f, 0};
    strip.sizeDelta = {640, 90};

    GameObject& cardGo = scene->CreateGameObject("Card", canvasObject);
    auto& card = cardGo.AddComponent<RectTransform>();
    // A little below the middle, as the settings card sits.
    card.anchoredPosition = {0, -20};
    const float room = 630 * RectTransform::kFitShare;  // 604.8 px above the strip
    struct Case {
        float ui, height, scale;
    } cases[] = {{1, 604, 1}, {1, 604.8f, 1}, {1, 605, room / 605}, {2, 302, 2}, {2, 303, room / 303}};
    for (const auto& c : cases) {
        Canvas::SetInterfaceScale(c.ui);
        card.sizeDelta = {300, c.height};
        std::string what = std::to_string(c.ui) + " x " + std::to_string(c.height);
        ExpectRect(strip.screenRect(), 320, 0, 640, 90, "the banner, " + what);
        ExpectRect(card.layoutArea(), 0, 90, 1280, 630, "the area, " + what);
        EXPECT_NEAR(card.scaleFactor(), c.scale, 1e-4f) << what;
        Rect r = card.screenRect();
        EXPECT_GE(r.y, 90 - 1e-3f) << what;
        EXPECT_LE(r.y + r.height, 720 + 1e-3f) << what;
    }
    // A card that already clears the strip is not moved.
    Canvas::SetInterfaceScale(1);
    card.sizeDelta = {300, 400};
    ExpectRect(card.screenRect(), 490, 90 + 315 - 20 - 200, 300, 400, "a smaller card");

    canvas->wholeScreen = true;
    ExpectRect(card.layoutArea(), 0, 0, 1280, 720, "a full-screen card's canvas");
    canvas->wholeScreen = false;
    bannerGo.SetActive(false);
    ExpectRect(card.layoutArea(), 0, 0, 1280, 720, "the banner gone");
}

// Only an opaque, square-cornered image that is shown over all of the screen hides the world
// (which then goes undrawn): a card a pixel short, a see-through or rounded one, a bar not yet
// full, or one hidden, does not.
TEST_F(LayoutTest, AFullScreenOpaqueCardHidesTheWorld) {
    canvas->wholeScreen = true;
    GameObject& cardGo = scene->CreateGameObject("Card", canvasObject);
    auto& rect = cardGo.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& card = cardGo.AddComponent<Image>();
    EXPECT_FALSE(ui().HidesTheWorld()) << "rounded corners show the world";
    struct Case {
        const char* what;
        float alpha, widthShort;
        ImageShape shape;
        FillMethod fill;
        float amount;
        bool shown, hides;
    } cases[] = {
        {"the card", 1, 0, ImageShape::Rect, FillMethod::None, 1, true, true},
        {"a pixel short", 1, 1, ImageShape::Rect, FillMethod::None, 1, true, false},
        {"a pixel over", 1, -1, ImageShape::Rect, FillMethod::None, 1, true, true},
        {"see-through", 0.99f, 0, ImageShape::Rect, FillMethod::None, 1, true, false},
        {"a circle", 1, 0, ImageShape::Circle, FillMethod::None, 1, true, false},
        {"a bar nearly full", 1, 0, ImageShape::Rect, FillMethod::Horizontal, 0.99f, true, false},
        {"a bar full", 1, 0, ImageShape::Rect, FillMethod::Horizontal, 1, true, true},
        {"hidden", 1, 0, ImageShape::Rect, FillMethod::None, 1, false, false},
    };
    for (const Case& c : cases) {
        card.color = Color{0.3f, 0.2f, 0.3f, c.alpha};
        card.shape = c.shape;
        card.fillMethod = c.fill;
        card.fillAmount = c.amount;
        rect.sizeDelta = {-c.widthShort, 0};
        cardGo.SetActive(c.shown);
        EXPECT_EQ(ui().HidesTheWorld(), c.hides) << c.what;
    }
}

// A strip is kept while it leaves at least half the screen's height, so that a panel can always
// be laid out; a strip along the top edge is kept the same way.
TEST_F(LayoutTest, AStripIsKeptOnlyWhileHalfTheScreenIsLeft) {
    GameObject& bannerGo = scene->CreateGameObject("Banner");
    bannerGo.AddComponent<Canvas>().reservesScreenEdge = true;
    bannerGo.AddComponent<RectTransform>();
    GameObject& stripGo = scene->CreateGameObject("Strip", &bannerGo);
    auto& strip = stripGo.AddComponent<RectTransform>();
    strip.anchorMin = strip.anchorMax = strip.pivot = {0.5f, 1};  // along the top
    struct Case {
        float height, top;
    } cases[] = {{359, 361}, {360, 360}, {361, 720}};
    for (const auto& c : cases) {
        strip.sizeDelta = {640, c.height};
        Rect area = ui().FreeArea();
        EXPECT_NEAR(area.y, 0, 1e-3f) << c.height;
        EXPECT_NEAR(area.y + area.height, c.top, 1e-3f) << c.height;
    }
}

// The rects of one group, under different parents but hanging from the same corner, are cut by
// one scale when together they would not fit, and moved by one step: the column of the menu stays
// in line and apart. Alone, the lower button would be cut and moved on its own.
TEST_F(LayoutTest, RectsOfOneGroupFitAsOnePanel) {
    GameObject& menuGo = scene->CreateGameObject("Menu", canvasObject);
    auto& menu = menuGo.AddComponent<RectTransform>();
    menu.anchorMin = {0, 0};
    menu.anchorMax = {1, 1};
    menu.sizeDelta = {0, 0};
    auto hang = [&](const std::string& name, GameObject* parent, float y) -> RectTransform& {
        GameObject& go = scene->CreateGameObject(name, parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.anchoredPosition = {200, y};
        rt.sizeDelta = {300, 56};
        rt.fitGroup = "Column";
        return rt;
    };
    RectTransform& top = hang("NewGame", &menuGo, -210);
    RectTransform& bottom = hang("Settings", canvasObject, -510);
    Canvas::SetInterfaceScale(2);
    // The column runs from 182 to 538 units below the top edge: 356 units fill 96 % of the screen,
    // and it is moved up until its foot is on it.
    const float k = 720 * RectTransform::kFitShare / 356;
    EXPECT_NEAR(top.scaleFactor(), k, 1e-4f);
    EXPECT_NEAR(bottom.scaleFactor(), k, 1e-4f);
    Rect a = top.screenRect(), b = bottom.screenRect();
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y - b.y, 300 * k, 1e-2f) << "the gap scales with the buttons";
    EXPECT_NEAR(b.y, 0, 1e-2f);
    EXPECT_NEAR(a.y + a.height, 720 * RectTransform::kFitShare, 1e-2f);

    bottom.fitGroup.clear();
    EXPECT_NEAR(top.scaleFactor(), 2, 1e-4f) << "alone it fits";
    EXPECT_NEAR(bottom.scaleFactor(), 2, 1e-4f);
    EXPECT_GE(bottom.screenRect().y, -1e-3f) << "moved onto the screen on its own";
}

// A rect put at a screen point (a marker following the world) stays exactly where it is put,
// half off the screen if so, frame after frame: the layout moves only the rects it places.
TEST_F(LayoutTest, ARectPutAtAScreenPointStaysThere) {
    auto& img = Add<Image>("Marker", 0, 0, 60, 60);
    auto& rt = *img.rectTransform();
    rt.pivot = {0.5f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        rt.SetScreenPosition({10, 700});
        EXPECT_NEAR(rt.screenPosition().x, 10, 1e-3f) << i;
        EXPECT_NEAR(rt.screenPosition().y, 700, 1e-3f) << i;
    }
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
