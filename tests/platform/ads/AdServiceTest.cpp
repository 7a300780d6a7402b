// The house advertising service: answers arrive on the frame loop, never inside a request;
// each request can be made to fail; the interstitial card holds the game's input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"
#include "support/World.h"

using namespace kokoro;

namespace {

// Sends requests to the advertising service and compares the answers, which the listeners write as
// short strings into one list in order of arrival. The service is a single instance that outlives
// each test's world, so it is reset before and after a test and added to the engine for the world
// in use. The pattern is request, Step, then read the end of the list, because answers come with
// the frames.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        ads.Reset();
        Input::Reset();
        world = std::make_unique<test::World>("Ads");
        // The service is added once the world exists and before it begins; a test that makes a
        // second world has to add it again.
        Engine::Instance().AddSystem(&ads);
        world->Begin();
    }
    void TearDown() override {
        world.reset();
        ads.Reset();
        Input::Reset();
    }
    void Step(int n = 1) { world->Step(n); }
    // Starts the service and lets one frame deliver the answer. The failure callback is empty, so
    // a failed start would show only as a missing "ready".
    void Start() {
        ads.Initialize("house", true, {[this] { heard.push_back("ready"); }, {}});
        Step(1);
    }
    // Records the placement and the error's name but leaves out the message text, so tests do not
    // depend on its wording. The callbacks hold this fixture and must not outlive it.
    AdLoadListener LoadListener() {
        return {[this](const std::string& p) { heard.push_back("loaded " + p); },
                [this](const std::string& p, AdLoadError e, const std::string&) {
                    heard.push_back("load failed " + p + " " + ErrorName(e));
                }};
    }
    AdShowListener ShowListener() {
        AdShowListener l;
        l.failure = [this](const std::string& p, AdShowError e, const std::string&) {
            heard.push_back("show failed " + p + " " + ErrorName(e));
        };
        l.start = [this](const std::string& p) { heard.push_back("start " + p); };
        l.complete = [this](const std::string& p, AdShowCompletion) { heard.push_back("complete " + p); };
        return l;
    }

    AdService& ads = AdService::Instance();
    std::unique_ptr<test::World> world;
    std::vector<std::string> heard;
};

// Tries a good start, an empty game id and a forced failure, each of which must give exactly one
// answer.
TEST_F(AdServiceTest, StartAnswersOnTheFrameLoopOnceEither) {
    struct Case {
        std::string gameId;
        bool forced;
        std::string answer;
    };
    for (const Case& c : {Case{"house", false, "ready"}, Case{"", false, "failed INVALID_ARGUMENT"},
                          Case{"house", true, "failed INTERNAL_ERROR"}}) {
        // Called by hand for each case, with TearDown at the end, so that every start meets a
        // stopped service and an empty list.
        SetUp();
        ads.SetFailing(AdRequest::Initialize, c.forced);
        ads.Initialize(c.gameId, true,
                       {[this] { heard.push_back("ready"); },
                        [this](AdInitError e, const std::string& m) {
                            heard.push_back(std::string("failed ") + ErrorName(e));
                            EXPECT_FALSE(m.empty());
                        }});
        EXPECT_TRUE(heard.empty());  // never inside the request
        Step(1);
        EXPECT_EQ(heard, std::vector<std::string>{c.answer}) << c.gameId << c.forced;
        // Further frames must not deliver the same answer again.
        Step(3);
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(ads.initialized(), c.answer == "ready");
        TearDown();
    }
}

// Follows one interstitial from a load refused before the start, through loading, showing and
// closing, to a second show refused because its load is spent.
TEST_F(AdServiceTest, LoadThenShowPutsUpACardThatHoldsInputUntilClosed) {
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    EXPECT_EQ(heard.back(), "load failed Interstitial_Android NOT_INITIALIZED");
    Start();
    ads.Load("Nowhere", LoadListener());
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    // Both answers arrive in the same frame, in the order of the requests: the second to last
    // entry belongs to the first request.
    EXPECT_EQ(heard[heard.size() - 2], "load failed Nowhere INVALID_ARGUMENT");
    EXPECT_EQ(heard.back(), "loaded Interstitial_Android");

    ads.Show("Interstitial_iOS", ShowListener());  // never loaded
    // The key goes down before the card appears and is never released, so the reads below show
    // that the card hides a held key, and the read after closing shows that it comes back.
    Input::SetKey(KeyCode::E, true);
    ads.Show("Interstitial_Android", ShowListener());
    Step(1);
    EXPECT_EQ(heard[heard.size() - 2], "show failed Interstitial_iOS NOT_READY");
    EXPECT_EQ(heard.back(), "start Interstitial_Android");
    ASSERT_TRUE(ads.interstitialShowing());
    GameObject* card = world->scene().Find("HouseAd");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);

    // One load, one show.
    ads.Show("Interstitial_Android", ShowListener());
    Step(1);
    EXPECT_EQ(heard.back(), "show failed Interstitial_Android ALREADY_SHOWING");

    GameObject* close = world->scene().Find("HouseAd/Card/Close");
    ASSERT_NE(close, nullptr);
    // Closing takes the card down at once, but the completion is read only after the next step.
    close->GetComponent<Button>()->Press();
    EXPECT_FALSE(ads.interstitialShowing());
    Step(1);
    // The card was a menu the keys worked: the game has its keys again once the frame's input
    // step finds no menu in front.
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_EQ(heard.back(), "complete Interstitial_Android");
    ads.Show("Interstitial_Android", ShowListener());
    Step(1);
    EXPECT_EQ(heard.back(), "show failed Interstitial_Android NOT_READY");
}

TEST_F(AdServiceTest, EachRequestKindCanBeMadeToFail) {
    Start();
    ads.SetFailing(AdRequest::Load, true);
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    EXPECT_EQ(heard.back(), "load failed Interstitial_Android INTERNAL_ERROR");
    // A forced failure stays on until it is switched off. Loading must work again here, or the
    // show would fail as NOT_READY instead of with the forced error.
    ads.SetFailing(AdRequest::Load, false);
    ads.SetFailing(AdRequest::Show, true);
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    ads.Show("Interstitial_Android", ShowListener());
    Step(1);
    EXPECT_EQ(heard.back(), "show failed Interstitial_Android INTERNAL_ERROR");
    EXPECT_FALSE(ads.interstitialShowing());

    ads.SetFailing(AdRequest::LoadBanner, true);
    std::string error;
    ads.LoadBanner("Banner_Android", {[] {}, [&](const std::string& m) { error = m; }});
    Step(1);
    EXPECT_FALSE(error.empty());

    // Filled in by the name lookup, whose return value tells whether the name is a request at all.
    AdRequest r;
    for (const char* n : {"init", "load", "show", "banner"}) EXPECT_TRUE(AdRequestFromName(n, r)) << n;
    EXPECT_FALSE(AdRequestFromName("click", r));
}

// Start is not called here: unlike an interstitial, a banner loads without an initialized service.
TEST_F(AdServiceTest, BannerLoadsWithoutTheServiceAndShowsWhereItIsPlaced) {
    ads.SetBannerPosition(BannerPosition::BottomCenter);
    bool loaded = false, shown = false;
    ads.LoadBanner("Banner_Android", {[&] { loaded = true; }, {}});
    EXPECT_FALSE(loaded);
    Step(1);
    EXPECT_TRUE(loaded);
    ads.ShowBanner("Banner_Android", {{}, {}, [&] { shown = true; }});
    Step(1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ads.bannerShowing());
    GameObject* strip = world->scene().Find("HouseBanner/Strip");
    ASSERT_NE(strip, nullptr);
    // An anchor of half the width and zero height is the middle of the bottom edge, as y runs
    // upward.
    EXPECT_EQ(strip->GetComponent<RectTransform>()->anchorMin, (Vector2{0.5f, 0}));
    EXPECT_FALSE(Input::blocked());  // a banner leaves the game its input
}

// Tells two failures apart: with no file the placement is unknown, while a file that names the
// placement but has no posters leaves nothing to fill it with.
TEST_F(AdServiceTest, AMissingHouseFileLoadsNothingAndSaysSo) {
    ads.SetHouseFile(::testing::TempDir() + "no-such-house.json");
    // The start goes through even without the file: the load below is refused for its argument,
    // not as NOT_INITIALIZED.
    Start();
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    EXPECT_EQ(heard.back(), "load failed Interstitial_Android INVALID_ARGUMENT");
    std::string path = ::testing::TempDir() + "empty-house.json";
    std::ofstream(path) << R"({"interstitials": ["Interstitial_Android"], "banners": [], "posters": []})";
    ads.SetHouseFile(path);
    ads.Load("Interstitial_Android", LoadListener());
    Step(1);
    EXPECT_EQ(heard.back(), "load failed Interstitial_Android NO_FILL");
}

// The load is still unanswered when its world goes. Neither the unloading nor two frames of the
// next world may call the old listener.
TEST_F(AdServiceTest, AnswersOwedToAnUnloadedSceneAreDropped) {
    Start();
    ads.Load("Interstitial_Android", LoadListener());
    size_t before = heard.size();
    world.reset();  // the scene goes before the answer
    EXPECT_EQ(heard.size(), before);
    world = std::make_unique<test::World>("Next");
    // Added to the new world so that the service gets frames again; otherwise the silence would
    // prove nothing.
    Engine::Instance().AddSystem(&ads);
    Step(2);
    EXPECT_EQ(heard.size(), before);
    EXPECT_TRUE(ads.initialized());  // the service itself stays started
}

}  // namespace
