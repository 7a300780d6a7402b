// Application services: which pages may open, what a headless run records, frame pacing.
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace kokoro;

// Application is reached through static calls and Engine through one shared instance, so what one
// test configures would otherwise carry into the next. That is why the reset runs on both sides of
// each test.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override {
        Application::Reset();
        Engine::Instance().Reset();
    }
};

TEST_F(ApplicationTest, TheThreeMenuPagesAreHttpsAddressesOnTheList) {
    auto allowed = Application::allowedUrls();
    for (const char* name : {"profile", "channel", "chat"}) {
        std::string url = Application::WebPage(name);
        ASSERT_FALSE(url.empty()) << name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the address has this prefix.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), url), allowed.end()) << url;
    }
    // An unknown name gives an empty string instead of throwing; the next test checks that OpenURL
    // refuses that string.
    EXPECT_EQ(Application::WebPage("shop"), "");
}

TEST_F(ApplicationTest, HeadlessRunRecordsAllowedPagesAndRefusesOthers) {
    Application::Configure(false, false, true);
    std::string profile = Application::WebPage("profile");
    struct Case {
        std::string url;
        bool accepted;
    } cases[] = {
        {profile, true},
        {"https://evil.example.org/", false},
        {profile + "?x=1", false},              // near misses are not the page
        {"--help", false},                      // never reaches xdg-open as an option
        {"$(touch /tmp/kokoro-pwned)", false},  // nor a shell
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
    // Five of the six cases are refused and must leave no entry. The assertion also stops the test
    // before index 0 is read from an empty list.
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], profile);
}

TEST_F(ApplicationTest, PlatformFollowsTheMobileEmulation) {
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_NE(Application::platform(), "Android");
    Application::Configure(true, true, false);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_TRUE(Application::isEditor());
    EXPECT_EQ(Application::platform(), "Android");
}

// The interval is in seconds, and 0 means no pacing by the application. A target of 60 with vsync
// 1 gives 0 on a desktop but 1/60 on a phone, where vsync does not override the target.
TEST_F(ApplicationTest, FrameIntervalFollowsTargetAndVsync) {
    struct Case {
        bool mobile;
        int fps, vsync;
        double interval;
    } cases[] = {
        {false, -1, 1, 0},                            // desktop: the display's refresh paces
        {false, 60, 1, 0},                            // vsync wins over a target, as on desktops
        {false, 60, 0, 1.0 / 60}, {false, -1, 0, 0},  // unpaced
        {true, -1, 1, 1.0 / 30},                      // phones default to 30
        {true, 60, 1, 1.0 / 60},
    };
    for (const auto& c : cases) {
        Application::Configure(c.mobile, false, false);
        Application::SetTargetFrameRate(c.fps);
        Application::SetVSyncCount(c.vsync);
        EXPECT_DOUBLE_EQ(Application::FrameInterval(), c.interval) << c.mobile << " " << c.fps << " " << c.vsync;
    }
}

TEST_F(ApplicationTest, QuitAsksTheLoopToEndAndVersionComesFromTheBuild) {
    Application::Quit();
    // Quit raises a flag on the engine instead of ending the process, so the checks after it still
    // run.
    EXPECT_TRUE(Engine::Instance().quitRequested);
    EXPECT_STRNE(Application::version(), "");
    // An @ here would mean that a build placeholder in the @NAME@ style was never filled in.
    EXPECT_EQ(std::string(Application::version()).find('@'), std::string::npos);
}

// Objects meant for one kind of device leave the other when they wake.
#include "platform/app/PlatformOnly.h"
#include "support/World.h"

namespace {
TEST(PlatformOnly, KeepsAnObjectOnlyOnItsDevices) {
    struct Case {
        // An object is kept when the flag for its device is set (phone if mobile, else desktop)
        // and, in a browser, inBrowser is set too. The last case has inBrowser off but runs
        // outside a browser, so it stays.
        bool mobile, browser, desktop, phone, inBrowser, kept;
    };
    for (Case c : {Case{false, false, true, false, true, true}, Case{true, false, true, false, true, false},
                   Case{true, false, false, true, true, true}, Case{false, false, false, true, true, false},
                   // In a web page: what cannot work there (Quit) goes, on a desktop or a phone.
                   Case{false, true, true, true, false, false}, Case{true, true, true, true, false, false},
                   Case{false, true, true, true, true, true}, Case{false, false, true, true, false, true}}) {
        kokoro::Application::Configure(c.mobile, false, true);
        kokoro::Application::SetBrowser(c.browser);
        kokoro::test::World w;
        auto& hint = w.Make("Hint");
        auto& only = hint.AddComponent<kokoro::PlatformOnly>();
        only.desktop = c.desktop;
        only.phone = c.phone;
        only.browser = c.inBrowser;
        // The flags are set after AddComponent, so the choice has to fall in this first step, when
        // the component wakes.
        w.Step(1);
        EXPECT_EQ(hint.activeSelf(), c.kept) << c.mobile << c.browser << c.desktop << c.phone << c.inBrowser;
    }
    // This test has no fixture to reset the settings for it, so the last case's would stay in
    // force.
    kokoro::Application::Reset();
}
}  // namespace
