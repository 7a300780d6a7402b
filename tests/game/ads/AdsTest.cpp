// The game's advertising: the start, the interstitial that follows it and the banner, with the
// log line of every answer, success and failure.
#include "game/GameFixture.h"
#include "game/ads/Banner.h"
#include "game/ads/Interstitial.h"
#include "game/ads/sdk.h"
#include "platform/ads/AdService.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class AdsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A player who has played before, unless a test says otherwise.
        SettingsStore::Instance().SetFirstRun(false);
        AdService::Instance().Reset();
        Engine::Instance().AddSystem(&AdService::Instance());
        Log::ClearGameLines();
    }
    void TearDown() override {
        GameFixture::TearDown();
        AdService::Instance().Reset();
        SettingsStore::Instance().SetFirstRun(true);
    }
    // The ads object of a scene: sdk with its Interstitial, and a Banner.
    void MakeAds(const std::string& gameId = "house-android") {
        auto& go = Point("Ads", {});
        go.SetActive(false);  // created whole, then woken, as a scene loads it
        auto& s = go.AddComponent<sdk>();
        s._androidGameId = gameId;
        s._iOsGameId = "house-ios";
        interstitial = &go.AddComponent<Interstitial>();
        banner = &Point("BannerAd", {}).AddComponent<Banner>();
        go.SetActive(true);
        sdkComp = &s;
    }
    std::vector<std::string> Lines() const { return Log::gameLines(); }
    sdk* sdkComp = nullptr;
    Interstitial* interstitial = nullptr;
    Banner* banner = nullptr;
};

TEST_F(AdsTest, ReadyServiceLoadsAndShowsTheInterstitialOnceAndTheBannerBeside) {
    MakeAds();
    Step(4);
    EXPECT_EQ(sdkComp->_gameId, "house-android");
    EXPECT_EQ(interstitial->_adUnitId, "Interstitial_Android");
    // The order matters as well as the text: the finished start asks for the load, the finished
    // load asks for the show, and the banner's answer falls between the two.
    std::vector<std::string> want = {"Ads initialization complete.", "Loading Ad: Interstitial_Android",
                                     "Banner loaded", "Showing Ad: Interstitial_Android"};
    EXPECT_EQ(Lines(), want);
    EXPECT_EQ(banner->_adUnitId, "Banner_Android");
    EXPECT_TRUE(AdService::Instance().interstitialShowing());
    EXPECT_TRUE(AdService::Instance().bannerShowing());
    EXPECT_EQ(AdService::Instance().bannerPosition(), BannerPosition::BottomCenter);
    EXPECT_TRUE(AdService::Instance().testMode());
    Step(10);
    EXPECT_EQ(Lines().size(), 4u);  // nothing more, nothing again
}

TEST_F(AdsTest, WhileTheCardShowsTheGameGetsNoKeys) {
    MakePlayer({0, 0, 0});
    MakeAds();
    Step(4);
    ASSERT_TRUE(AdService::Instance().interstitialShowing());
    // The key goes down once and stays down. Closing the card is the only change between the two
    // half seconds, so the second one proves that the first was held back by the card.
    keys.Hold(KeyCode::W);
    Run(0.5f);
    EXPECT_LT(Vector3::Distance(player->transform().position(), {0, 0, 0}), 0.05f);
    AdService::Instance().CloseInterstitial();
    Run(0.5f);
    EXPECT_GT(player->transform().position().z, 0.2f);
}

TEST_F(AdsTest, EveryFailureIsOneLogLineAndNothingIsRetried) {
    struct Case {
        AdRequest fail;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{AdRequest::Initialize,
               {"Ads Initialization Failed: INTERNAL_ERROR - the service was set to fail its start", "Banner loaded"}},
          Case{AdRequest::Load,
               {"Ads initialization complete.", "Loading Ad: Interstitial_Android", "Banner loaded",
                "Error loading Ad Unit: Interstitial_Android - INTERNAL_ERROR - loads were set to fail"}},
          Case{AdRequest::Show,
               {"Ads initialization complete.", "Loading Ad: Interstitial_Android", "Banner loaded",
                "Showing Ad: Interstitial_Android",
                "Error showing Ad Unit Interstitial_Android: INTERNAL_ERROR - shows were set to fail"}},
          Case{AdRequest::LoadBanner,
               {"Ads initialization complete.", "Loading Ad: Interstitial_Android",
                "Banner Error: banner loads were set to fail", "Showing Ad: Interstitial_Android"}}}) {
        // The failure switch and the log are global, so every case needs a fresh start of its own.
        SetUp();
        // Has to come after SetUp, which resets the service, and before MakeAds, whose components
        // begin making requests.
        AdService::Instance().SetFailing(c.fail, true);
        MakeAds();
        // Twice the four frames a full success needs, which gives a retry time to show up as an
        // extra line.
        Step(8);
        EXPECT_EQ(Lines(), c.lines) << int(c.fail);
        TearDown();
    }
}

// The card shows at most once a run: the menus after it (each a new scene with its own ads)
// start the service and show the banner, but ask for no card. On a first start the first menu
// has none either, and the card waits for the next.
TEST_F(AdsTest, TheCardShowsOnceARunAndNotOverAFirstStartsFirstMenu) {
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "a first start" : "a returning player");
        SetUp();
        SettingsStore::Instance().SetFirstRun(first);
        std::vector<bool> shown;
        for (int visit = 0; visit < 3; ++visit) {
            if (visit > 0) {
                // The next visit to the menu: a new scene, in the same run (the game-wide values
                // go on).
                bool shownThisRun = Interstitial::_shownThisRun, firstMenuSeen = Interstitial::_firstMenuSeen;
                TearDown();
                GameFixture::SetUp();
                Engine::Instance().AddSystem(&AdService::Instance());
                SettingsStore::Instance().SetFirstRun(first);
                Interstitial::_shownThisRun = shownThisRun;
                Interstitial::_firstMenuSeen = firstMenuSeen;
            }
            MakeAds();
            Step(4);
            shown.push_back(AdService::Instance().interstitialShowing());
            EXPECT_TRUE(AdService::Instance().bannerShowing()) << visit;
            AdService::Instance().CloseInterstitial();
            Step(1);
        }
        EXPECT_EQ(shown, (first ? std::vector<bool>{false, true, false} : std::vector<bool>{true, false, false}));
        TearDown();
    }
}

// A card that could not be shown does not count: the next menu tries again.
TEST_F(AdsTest, ACardThatFailedToShowIsTriedAgainAtTheNextMenu) {
    AdService::Instance().SetFailing(AdRequest::Show, true);
    MakeAds();
    Step(8);
    EXPECT_FALSE(AdService::Instance().interstitialShowing());
    EXPECT_FALSE(Interstitial::_shownThisRun);
    TearDown();
    GameFixture::SetUp();
    SettingsStore::Instance().SetFirstRun(false);
    Engine::Instance().AddSystem(&AdService::Instance());
    MakeAds();
    Step(4);
    EXPECT_TRUE(AdService::Instance().interstitialShowing());
}

TEST_F(AdsTest, EmptyGameIdentifierFailsTheStartButTheBannerStillLoads) {
    MakeAds("");
    Step(4);
    // A failed start never asks for the interstitial, so no loading line appears between these
    // two.
    std::vector<std::string> want = {"Ads Initialization Failed: INVALID_ARGUMENT - the game identifier is empty",
                                     "Banner loaded"};
    EXPECT_EQ(Lines(), want);
    EXPECT_FALSE(AdService::Instance().interstitialShowing());
}

TEST_F(AdsTest, PhonesUseTheAndroidPlacementsAndTheBannerAlwaysDoes) {
    // Set before the ads object wakes, so the platform is settled when the components pick their
    // identifiers.
    Application::Configure(true, false, true);
    MakeAds();
    Step(4);
    EXPECT_EQ(Application::platform(), "Android");
    EXPECT_EQ(interstitial->_adUnitId, "Interstitial_Android");
    EXPECT_EQ(banner->_adUnitId, "Banner_Android");
    EXPECT_EQ(banner->_iOSAdUnitId, "Banner_iOS");
}

}  // namespace
