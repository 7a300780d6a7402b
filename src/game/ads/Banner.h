// The banner advert: loads at its start and shows when loaded. Failures are only logged.
#pragma once

#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Banner : public Component {
public:
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";  // kept for an iPhone build; the banner uses the other
    std::string _adUnitId;

    void Start() override;
    void LoadBanner();
    void OnBannerLoaded();
    void OnBannerError(std::string message);
    static void Describe(Schema<Banner>& s);

private:
    void ShowBannerAd();
};

}  // namespace kokoro
