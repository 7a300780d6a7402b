// The advertising service: start it, load and show interstitials, place, load and show a
// banner. It serves the game's own house ads (posters of the game's features, from
// assets/ads/house.json) and never touches the network, so no identifier leaves the machine.
// Every answer comes later, on the frame loop (at the end of a frame), never inside a request;
// answers still owed to a scene are dropped when it is unloaded. Each kind of request can be
// made to fail (a headless option or script command), so the game's failure paths can be run.
//
// While an interstitial shows, it is a full-screen card with a close button in the active
// scene, and the game's keys, sticks and joystick read as released.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace kokoro {

class GameObject;

enum class AdInitError { InvalidArgument, Forced };
enum class AdLoadError { NotInitialized, UnknownPlacement, NoFill, Forced };
enum class AdShowError { NotInitialized, NotLoaded, AlreadyShowing, Forced };
enum class AdShowCompletion { Skipped, Completed };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

const char* ErrorName(AdInitError e);
const char* ErrorName(AdLoadError e);
const char* ErrorName(AdShowError e);

// The requests that can be made to fail.
enum class AdRequest { Initialize, Load, Show, LoadBanner };
// "init", "load", "show", "banner"; false for another word.
bool AdRequestFromName(const std::string& name, AdRequest& out);

struct AdInitListener {
    std::function<void()> complete;
    std::function<void(AdInitError, const std::string& message)> failed;
};
struct AdLoadListener {
    std::function<void(const std::string& placement)> loaded;
    std::function<void(const std::string& placement, AdLoadError, const std::string& message)> failed;
};
struct AdShowListener {
    std::function<void(const std::string& placement, AdShowError, const std::string& message)> failure;
    std::function<void(const std::string& placement)> start;
    std::function<void(const std::string& placement)> click;
    std::function<void(const std::string& placement, AdShowCompletion)> complete;
};
struct BannerLoadOptions {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> error;
};
struct BannerShowOptions {
    std::function<void()> click, hide, show;
};

// One poster of the house: a feature of the game, drawn as a card or a banner.
struct HousePoster {
    std::string title;
    std::string text;
    float color[4] = {0.2f, 0.1f, 0.2f, 1};
};

class AdService : public System {
public:
    static AdService& Instance();

    // The requests of the game, in the order it uses them.
    void Initialize(const std::string& gameId, bool testMode, AdInitListener listener);
    void Load(const std::string& placement, AdLoadListener listener);
    void Show(const std::string& placement, AdShowListener listener);
    void SetBannerPosition(BannerPosition p) { bannerPosition_ = p; }
    void LoadBanner(const std::string& placement, BannerLoadOptions options);
    void ShowBanner(const std::string& placement, BannerShowOptions options);

    // Makes every later request of a kind fail (until cleared), as a service without fill would.
    void SetFailing(AdRequest r, bool failing);
    bool failing(AdRequest r) const;

    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    bool interstitialShowing() const { return card_ != nullptr; }
    const std::string& interstitialPlacement() const { return cardPlacement_; }
    bool bannerShowing() const { return banner_ != nullptr; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    // The card's close button: the card goes and the game has its input back.
    void CloseInterstitial();
    // The posters; read from the house file on first need. A missing or malformed file leaves
    // none (logged once), and loads then fail with no fill.
    const std::vector<HousePoster>& posters();
    void SetHouseFile(const std::string& path);

    // Forgets everything: the started service, failures, pending answers, what is shown.
    void Reset();

    void EndFrame() override;
    void SceneUnloading(Scene&) override;

private:
    void Later(std::function<void()> f) { pending_.push_back(std::move(f)); }
    bool PlacementKnown(const std::string& placement, bool banner);
    void Clear();

    bool initialized_ = false, initializing_ = false, testMode_ = false;
    bool fail_[4] = {false, false, false, false};
    std::vector<std::string> loaded_;  // interstitial placements ready to show
    std::string bannerLoaded_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::vector<std::function<void()>> pending_;
    GameObject* card_ = nullptr;
    GameObject* banner_ = nullptr;
    std::string cardPlacement_;
    AdShowListener cardListener_;
    std::string houseFile_;
    bool postersRead_ = false;
    std::vector<HousePoster> posters_;
    size_t nextPoster_ = 0;
};

}  // namespace kokoro
