// The full-screen advert.
#include "game/ads/Interstitial.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace kokoro {

namespace {
// Takes one full-screen advert from request to display, choosing the ad unit by platform. Awake
// sets the id, LoadAd requests it, and the loaded callback goes straight to ShowAd, so a caller
// that loads has also decided to show. MayShow is the gate to ask before LoadAd; neither LoadAd
// nor ShowAd checks it. Its two flags are static, so they outlive a single component and hold
// across scenes.
bool IsIos() { return Application::platform() == "iOS"; }
}  // namespace

bool Interstitial::_shownThisRun = false;
bool Interstitial::_firstMenuSeen = false;

// Asking changes the answer: on a first run the first call returns false and sets _firstMenuSeen,
// and the second returns true as long as nothing has been shown. Call it once per menu, not as a
// free query.
bool Interstitial::MayShow() {
    if (_shownThisRun) return false;
    if (SettingsStore::Instance().firstRun() && !_firstMenuSeen) {
        _firstMenuSeen = true;
        return false;
    }
    return true;
}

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
    // Set before the call to Show, because OnShowFailure clears it: set afterwards, it would
    // overwrite the reset of a failure reported during the call.
    _shownThisRun = true;
    AdShowListener listener;
    listener.failure = [this](const std::string& id, AdShowError e, const std::string& m) { OnShowFailure(id, e, m); };
    AdService::Instance().Show(_adUnitId, std::move(listener));
}

void Interstitial::OnAdLoaded(const std::string&) { ShowAd(); }

void Interstitial::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
    Log::Game("Error loading Ad Unit: " + adUnitId + " - " + ErrorName(error) + " - " + message);
}

void Interstitial::OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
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

}  // namespace kokoro
