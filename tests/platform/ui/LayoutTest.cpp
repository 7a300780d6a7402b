// The anchored-rect layout and the canvas's scaling from its reference resolution.
#include <gtest/gtest.h>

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
