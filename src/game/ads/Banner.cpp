// The banner advert.
#include "game/ads/Banner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace kokoro {

// Runs a banner through a chain of callbacks: Start settles the id and the position, LoadBanner
// hands the service one callback for each outcome, and only the loaded one goes on to
// ShowBannerAd. A failed load ends the chain. Loading and showing both read _adUnitId, so it has
// to be filled before either.
void Banner::Start() {
    _adUnitId = _androidAdUnitId;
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
    // The three callbacks are empty on purpose of the call's shape: nothing here reacts to what
    // happens once the banner is asked to show.
    AdService::Instance().ShowBanner(_adUnitId, {[] {}, [] {}, [] {}});
}

void Banner::Describe(Schema<Banner>& s) {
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
