// The advertising service's start: created, it starts the service and, once it is ready, has the
// Interstitial beside it load its ad. Failures are only logged; nothing is retried.
#pragma once

#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class sdk : public Component {
public:
    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    std::string _gameId;

    void Awake() override { InitializeAds(); }
    void InitializeAds();
    void OnInitializationComplete();
    void OnInitializationFailed(AdInitError error, const std::string& message);
    static void Describe(Schema<sdk>& s);
};

}  // namespace kokoro
