// Advertisements.
#include "game/ads/Ads.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace kokoro {

namespace {
// Runs the game's advertisements through the shared AdService, whose answers come back as
// callbacks. InitializeAds starts the service; once that completes, the Interstitial found beside
// the sdk component is asked to load, provided MayShow agrees, and a finished load goes straight
// on to showing. Two static flags carry what has been shown or skipped from one menu to the next.
// The banner follows a separate path from its own Start: position, load, show. Failures are logged
// and nothing is retried on the spot.
bool IsIos() { return Application::platform() == "iOS"; }
}  // namespace

void sdk::InitializeAds() {
    // Chosen anew on each call, so a _gameId set from scene data is overwritten here.
    _gameId = IsIos() ? _iOsGameId : _androidGameId;
    AdService::Instance().Initialize(_gameId, _testMode,
                                     {[this] { OnInitializationComplete(); },
                                      [this](AdInitError e, const std::string& m) { OnInitializationFailed(e, m); }});
}

void sdk::OnInitializationComplete() {
    Log::Game("Ads initialization complete.");
    Ref<Interstitial> interstitial(GetComponent<Interstitial>());
    // MayShow can change state, so it is asked once per completed initialization, and a refusal
    // means no ad is even loaded.
    if (Interstitial::MayShow()) interstitial->LoadAd();
}

void sdk::OnInitializationFailed(AdInitError error, const std::string& message) {
    Log::Game(std::string("Ads Initialization Failed: ") + ErrorName(error) + " - " + message);
}

void sdk::Describe(Schema<sdk>& s) {
    s.Field("_androidGameId", &sdk::_androidGameId)
        .Field("_iOsGameId", &sdk::_iOsGameId)
        .Field("_testMode", &sdk::_testMode)
        .Field("_gameId", &sdk::_gameId);
    s.Op("InitializeAds", &sdk::InitializeAds);
}

// Static, so both flags outlive the component and its scene: a menu loaded again later still knows
// what happened earlier in the run.
bool Interstitial::_shownThisRun = false;
bool Interstitial::_firstMenuSeen = false;

// Asking has a side effect. On a first run the first call records the menu and returns false, the
// second returns true, and once ShowAd has set _shownThisRun further calls return false. On later
// runs the very first call already returns true.
bool Interstitial::MayShow() {
    if (_shownThisRun) return false;
    if (SettingsStore::Instance().firstRun() && !_firstMenuSeen) {
        _firstMenuSeen = true;
        return false;
    }
    return true;
}

// LoadAd and ShowAd both use _adUnitId, so they must not be called before Awake has picked it.
void Interstitial::Awake() { _adUnitId = IsIos() ? _iOsAdUnitId : _androidAdUnitId; }

void Interstitial::LoadAd() {
    Log::Game("Loading Ad: " + _adUnitId);
    AdService::Instance().Load(_adUnitId, {[this](const std::string& id) { OnAdLoaded(id); },
                                           [this](const std::string& id, AdLoadError e, const std::string& m) {
                                               OnAdFailedToLoad(id, e, m);
                                           }});
}

void Interstitial::ShowAd() {
    Log::Game("Showing Ad: " + _adUnitId);
    // Set before Show is called: should the service report a failure during the call itself,
    // OnShowFailure clears the flag, and setting it afterwards would wrongly undo that.
    _shownThisRun = true;
    AdShowListener listener;
    listener.failure = [this](const std::string& id, AdShowError e, const std::string& m) { OnShowFailure(id, e, m); };
    AdService::Instance().Show(_adUnitId, std::move(listener));
}

// Loading leads directly to showing, so calling LoadAd is enough to put the ad on screen.
void Interstitial::OnAdLoaded(const std::string&) { ShowAd(); }

// _shownThisRun is still unset at this point, so a failed load does not use up the run's ad.
void Interstitial::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
    Log::Game("Error loading Ad Unit: " + adUnitId + " - " + ErrorName(error) + " - " + message);
}

void Interstitial::OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
    // _firstMenuSeen stays as it is, so on a first run the menu already skipped is not skipped
    // again.
    _shownThisRun = false;  // nothing was shown: a later menu may try again
    Log::Game("Error showing Ad Unit " + adUnitId + ": " + ErrorName(error) + " - " + message);
}

void Interstitial::Describe(Schema<Interstitial>& s) {
    s.Field("_androidAdUnitId", &Interstitial::_androidAdUnitId)
        .Field("_iOsAdUnitId", &Interstitial::_iOsAdUnitId)
        .Field("_adUnitId", &Interstitial::_adUnitId)
        .Static("_shownThisRun", &Interstitial::_shownThisRun)
        .Static("_firstMenuSeen", &Interstitial::_firstMenuSeen);
    s.Op("LoadAd", &Interstitial::LoadAd).Op("ShowAd", &Interstitial::ShowAd);
}

void Banner::Start() {
    _adUnitId = _androidAdUnitId;
    // The position is handed over before loading, because a successful load shows the banner at
    // once.
    AdService::Instance().SetBannerPosition(_bannerPosition);
    LoadBanner();
}

void Banner::LoadBanner() {
    AdService::Instance().LoadBanner(
        _adUnitId, {[this] { OnBannerLoaded(); }, [this](const std::string& m) { OnBannerError(m); }});
}

void Banner::OnBannerLoaded() {
    Log::Game("Banner loaded");
    ShowBannerAd();
}

void Banner::OnBannerError(std::string message) { Log::Game("Banner Error: " + message); }

void Banner::ShowBannerAd() {
    AdService::Instance().ShowBanner(_adUnitId, {[] {}, [] {}, [] {}});
}

void Banner::Describe(Schema<Banner>& s) {
    // The strings are the spellings scene data uses for each position, so they must stay fixed
    // even if the enumerators are renamed.
    s.Enum("_bannerPosition", &Banner::_bannerPosition,
           {{"TopLeft", BannerPosition::TopLeft},
            {"TopCenter", BannerPosition::TopCenter},
            {"TopRight", BannerPosition::TopRight},
            {"BottomLeft", BannerPosition::BottomLeft},
            {"BottomCenter", BannerPosition::BottomCenter},
            {"BottomRight", BannerPosition::BottomRight},
            {"Center", BannerPosition::Center}})
        .Field("_androidAdUnitId", &Banner::_androidAdUnitId)
        .Field("_iOSAdUnitId", &Banner::_iOSAdUnitId)
        .Field("_adUnitId", &Banner::_adUnitId);
    s.Op("LoadBanner", &Banner::LoadBanner);
}

}  // namespace kokoro
