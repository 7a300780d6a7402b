// The advertising service's start.
#include "game/ads/sdk.h"

#include "game/ads/Interstitial.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace kokoro {

namespace {
// Starts the advert service with the game id for the platform and waits for one of two callbacks.
// Success asks Interstitial::MayShow and, if allowed, begins the load that leads to the
// full-screen advert; failure ends in the log.
bool IsIos() { return Application::platform() == "iOS"; }
}  // namespace

void sdk::InitializeAds() {
    _gameId = IsIos() ? _iOsGameId : _androidGameId;
    AdService::Instance().Initialize(_gameId, _testMode,
                                     {[this] { OnInitializationComplete(); },
                                      [this](AdInitError e, const std::string& m) { OnInitializationFailed(e, m); }});
}

void sdk::OnInitializationComplete() {
    Log::Game("Ads initialization complete.");
    Ref<Interstitial> interstitial(GetComponent<Interstitial>());
    // MayShow also uses up the first menu of a first run, so it is asked once per completed start.
    // LoadAd sends the id that Interstitial::Awake picked, so that has to have run by now.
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

}  // namespace kokoro
