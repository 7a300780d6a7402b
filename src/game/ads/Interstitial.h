// The full-screen advert: loads when the service is ready and shows as soon as it has loaded.
// Failures are only logged; nothing is retried.
#pragma once

#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

// The full-screen card is shown at most once a run, and never over the first menu of a first
// start: a new player meets the menu before any advert.
class Interstitial : public Component {
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;
    static bool _shownThisRun;    // a card has been shown since the program started
    static bool _firstMenuSeen;   // a first start's first menu went by without one
    // Whether a card may be asked for now; the first menu of a first start passes it by.
    static bool MayShow();

    void Awake() override;
    void LoadAd();
    void ShowAd();
    void OnAdLoaded(const std::string& adUnitId);
    void OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message);
    void OnShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message);
    static void Describe(Schema<Interstitial>& s);
};

}  // namespace kokoro
