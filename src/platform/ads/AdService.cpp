// The house advertising service.
#include "platform/ads/AdService.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

// Serves house interstitials and banners out of a JSON poster file, answering requests through a
// queue of callbacks. Each request checks its preconditions at once, then queues either a failure
// or a success with Later, and EndFrame runs the queue. Interstitials go Initialize, Load, Show,
// CloseInterstitial: the queued success of one step sets the state that the next step tests.
// Banners need LoadBanner's answer before ShowBanner. Both kinds draw from one poster list and one
// rotating counter, and build their objects in the active scene, so SceneUnloading has to forget
// them.
const char* ErrorName(AdInitError e) {
    switch (e) {
        case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdInitError::Forced: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}
// Several reasons share a published name: an unknown placement reads as INVALID_ARGUMENT, and a
// forced failure as INTERNAL_ERROR. The return after the switch covers a value outside the enum.
const char* ErrorName(AdLoadError e) {
    switch (e) {
        case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
        case AdLoadError::UnknownPlacement: return "INVALID_ARGUMENT";
        case AdLoadError::NoFill: return "NO_FILL";
        case AdLoadError::Forced: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}
const char* ErrorName(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotLoaded: return "NOT_READY";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdShowError::Forced: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

// The words are matched exactly, case included. On an unknown word `out` keeps whatever the caller
// had in it.
bool AdRequestFromName(const std::string& name, AdRequest& out) {
    static const std::pair<const char*, AdRequest> kNames[] = {{"init", AdRequest::Initialize},
                                                               {"load", AdRequest::Load},
                                                               {"show", AdRequest::Show},
                                                               {"banner", AdRequest::LoadBanner}};
    for (auto& [n, r] : kNames)
        if (name == n) {
            out = r;
            return true;
        }
    return false;
}

AdService& AdService::Instance() {
    static AdService s;
    return s;
}

// The flag is read when a request is made, not when its answer is delivered, so setting it leaves
// answers already queued as they were. It outlives scene changes; only another call or Reset
// clears it. fail_ has one slot per AdRequest value, so a new kind needs a larger array.
void AdService::SetFailing(AdRequest r, bool failing) { fail_[int(r)] = failing; }
bool AdService::failing(AdRequest r) const { return fail_[int(r)]; }

// Dropping the read flag makes the next posters() call read the new file; until then the old list
// stays in posters_.
void AdService::SetHouseFile(const std::string& path) {
    houseFile_ = path;
    postersRead_ = false;
}

const std::vector<HousePoster>& AdService::posters() {
    if (postersRead_) return posters_;
    // Set before the read, so a file that fails is tried and logged once and not again on every
    // request.
    postersRead_ = true;
    posters_.clear();
    std::string path = houseFile_.empty() ? SceneLoader::AssetsDir() + "/ads/house.json" : houseFile_;
    try {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot be read");
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& p : j.at("posters")) {
            HousePoster poster;
            poster.title = p.at("title").get<std::string>();
            poster.text = p.value("text", "");
            // Without a color the poster keeps the default from HousePoster. With one, at() throws
            // if there are fewer than four numbers, which rejects the whole file.
            if (p.contains("color"))
                for (int i = 0; i < 4; ++i) poster.color[i] = p.at("color").at(i).get<float>();
            posters_.push_back(poster);
        }
    } catch (const std::exception& e) {
        // Posters parsed before the fault are dropped too: the list is either the complete file or
        // empty.
        posters_.clear();
        Log::Warn("ads: " + path + ": " + e.what() + "; no house ads this run");
    }
    return posters_;
}

// Reads the file anew on each call, apart from the poster cache. A missing file makes the parse
// throw, and a missing list makes at() throw, so both count as an unknown placement.
bool AdService::PlacementKnown(const std::string& placement, bool banner) {
    std::string path = houseFile_.empty() ? SceneLoader::AssetsDir() + "/ads/house.json" : houseFile_;
    try {
        std::ifstream in(path);
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& p : j.at(banner ? "banners" : "interstitials"))
            if (p.get<std::string>() == placement) return true;
    } catch (const std::exception&) {
        return false;
    }
    return false;
}

void AdService::Initialize(const std::string& gameId, bool testMode, AdInitListener listener) {
    testMode_ = testMode;
    AdInitError error{};
    std::string message;
    if (fail_[int(AdRequest::Initialize)]) {
        error = AdInitError::Forced;
        message = "the service was set to fail its start";
    } else if (gameId.empty()) {
        error = AdInitError::InvalidArgument;
        message = "the game identifier is empty";
    }
    // The message, not `error`, marks a failure: `error` starts as the enum's first value even
    // when nothing is wrong. A new failing case must therefore set a non-empty message.
    if (!message.empty()) {
        Later([l = std::move(listener), error, message] {
            if (l.failed) l.failed(error, message);
        });
        return;
    }
    // Started already (an earlier scene): ready again, as the first time.
    initializing_ = !initialized_;
    // initialized_ turns true only when this runs at the end of a frame, so a Load made in the
    // same frame as the first Initialize still fails with NotInitialized. The flags change before
    // the callback, which can therefore call Load itself.
    Later([this, l = std::move(listener)] {
        initializing_ = false;
        initialized_ = true;
        if (l.complete) l.complete();
    });
}

void AdService::Load(const std::string& placement, AdLoadListener listener) {
    // The listener is captured by reference and moved only when fail is called, so it is still
    // whole for the success path below.
    auto fail = [&](AdLoadError e, const std::string& message) {
        Later([l = std::move(listener), placement, e, message] {
            if (l.failed) l.failed(placement, e, message);
        });
    };
    // The order of the checks decides which error is reported: a service that is not started and
    // also set to fail loads answers NotInitialized.
    if (!initialized_) return fail(AdLoadError::NotInitialized, "the service has not been started");
    if (fail_[int(AdRequest::Load)]) return fail(AdLoadError::Forced, "loads were set to fail");
    if (!PlacementKnown(placement, false)) return fail(AdLoadError::UnknownPlacement, "no such placement");
    if (posters().empty()) return fail(AdLoadError::NoFill, "no house ad to serve");
    Later([this, l = std::move(listener), placement] {
        // A placement is listed once however often it is loaded, so two loads followed by one show
        // leave nothing ready.
        if (std::find(loaded_.begin(), loaded_.end(), placement) == loaded_.end()) loaded_.push_back(placement);
        if (l.loaded) l.loaded(placement);
    });
}

namespace {
GameObject& Child(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                  Vector2 at) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = size;
    rt.anchoredPosition = at;
    return go;
}
Color ColorOf(const HousePoster& p) { return Color(p.color[0], p.color[1], p.color[2], p.color[3]); }
}  // namespace

void AdService::Show(const std::string& placement, AdShowListener listener) {
    auto fail = [&](AdShowError e, const std::string& message) {
        Later([l = std::move(listener), placement, e, message] {
            if (l.failure) l.failure(placement, e, message);
        });
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "the service has not been started");
    if (fail_[int(AdRequest::Show)]) return fail(AdShowError::Forced, "shows were set to fail");
    if (card_) return fail(AdShowError::AlreadyShowing, "another ad is on screen");
    auto it = std::find(loaded_.begin(), loaded_.end(), placement);
    // The poster check also protects the modulo below from dividing by zero.
    if (it == loaded_.end() || posters().empty()) return fail(AdShowError::NotLoaded, "the placement is not loaded");
    Scene* scene = Engine::Instance().activeScene();
    if (!scene) return fail(AdShowError::NotLoaded, "no scene to show it in");
    loaded_.erase(it);  // one load, one show

    // The counter is shared with the banners: with three posters, card, banner, card, card take
    // posters 0, 1, 2 and 0.
    const HousePoster& poster = posters()[nextPoster_++ % posters().size()];
    // A canvas above every other, whose full-screen card takes every press.
    GameObject& root = scene->CreateGameObject("HouseAd");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 1000;
    canvas.wholeScreen = true;  // over the banner too
    root.AddComponent<RectTransform>();
    GameObject& cardObj = Child(root, "Card", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Square to the screen's edges, and opaque: the world under it is not drawn while it shows.
    auto& card = cardObj.AddComponent<Image>();
    card.color = ColorOf(poster);
    card.shape = ImageShape::Rect;
    // Escape closes it as its button does: no card needs a mouse.
    cardObj.AddComponent<Modal>().onClose.AddListener([this](const Arg&) { CloseInterstitial(); });
    auto& title = Child(cardObj, "Title", {0.1f, 0.55f}, {0.9f, 0.8f}, {0, 0}, {0, 0}).AddComponent<Text>();
    title.text = poster.title;
    title.fontSize = 56;
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    auto& body = Child(cardObj, "Text", {0.1f, 0.3f}, {0.9f, 0.55f}, {0, 0}, {0, 0}).AddComponent<Text>();
    body.text = poster.text;
    body.alignment = TextAnchor::UpperCenter;
    auto& close = Child(cardObj, "Close", {1, 1}, {1, 1}, {120, 60}, {-80, -50}).AddComponent<Button>();
    close.label = "Close";
    close.onClick.AddListener([this](const Arg&) { CloseInterstitial(); });

    card_ = &root;
    cardPlacement_ = placement;
    // Kept for CloseInterstitial, which owes the completion answer; the start answer below works
    // on its own copy.
    cardListener_ = std::move(listener);
    Input::SetBlocked(true);
    Later([l = cardListener_, placement] {
        if (l.start) l.start(placement);
    });
}

// Reached from both the Close button and the card's Modal. The null check makes a second call
// harmless, so input is released and the completion queued once per card.
void AdService::CloseInterstitial() {
    if (!card_) return;
    card_->Destroy();
    card_ = nullptr;
    Input::SetBlocked(false);
    // Copies the listener and placement into the queued answer, since the member is emptied just
    // below and another Show may replace both before the answer runs.
    Later([l = cardListener_, p = cardPlacement_] {
        if (l.complete) l.complete(p, AdShowCompletion::Skipped);
    });
    cardListener_ = {};
}

void AdService::LoadBanner(const std::string& placement, BannerLoadOptions options) {
    auto fail = [&](const std::string& message) {
        Later([o = std::move(options), message] {
            if (o.error) o.error(message);
        });
    };
    if (fail_[int(AdRequest::LoadBanner)]) return fail("banner loads were set to fail");
    if (!PlacementKnown(placement, true)) return fail("no banner placement " + placement);
    if (posters().empty()) return fail("no house ad to serve");
    Later([this, o = std::move(options), placement] {
        // Holds a single placement, so a later banner load replaces the earlier one. Showing does
        // not use it up, unlike an interstitial's load.
        bannerLoaded_ = placement;
        if (o.loaded) o.loaded();
    });
}

void AdService::ShowBanner(const std::string& placement, BannerShowOptions options) {
    Scene* scene = Engine::Instance().activeScene();
    // A banner that cannot be shown is passed over silently: BannerShowOptions has no error
    // callback. One banner at a time, as banner_ stays set until the scene unloads or the service
    // is reset.
    if (placement != bannerLoaded_ || !scene || banner_ || posters().empty()) return;
    // Indexed by BannerPosition, so the entries must keep that enum's order; y is 1 at the top and
    // 0 at the bottom.
    static const Vector2 kAnchors[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0.5f}};
    Vector2 a = kAnchors[int(bannerPosition_)];
    GameObject& root = scene->CreateGameObject("HouseBanner");
    // The banner keeps its strip of the screen, at the size it was served at: the game's panels
    // lay out in the rest, so none of their buttons is under it.
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 999;
    canvas.reservesScreenEdge = true;
    canvas.followsInterfaceSize = false;
    root.AddComponent<RectTransform>();
    const HousePoster& poster = posters()[nextPoster_++ % posters().size()];
    // The offset moves the strip inward by half its size from the edges it is anchored to:
    // BottomCenter (0.5, 0) gives (0, 45), TopLeft (0, 1) gives (320, -45), and Center gives no
    // shift.
    GameObject& strip = Child(root, "Strip", a, a, {640, 90}, {(0.5f - a.x) * 640, (0.5f - a.y) * 90});
    auto& button = strip.AddComponent<Button>();
    button.color = ColorOf(poster);
    button.label = poster.title;
    button.labelColor = Color::white();
    button.fontSize = 30;
    // A click calls the game straight from the button press, without passing through the queue.
    button.onClick.AddListener([click = options.click](const Arg&) {
        if (click) click();
    });
    banner_ = &root;
    Later([show = options.show] {
        if (show) show();
    });
}

void AdService::EndFrame() {
    // Answers given now may ask for more; those wait for the next frame.
    std::vector<std::function<void()>> now;
    // Swapping leaves pending_ empty, so a callback that queues another answer does not grow the
    // vector being looped over.
    now.swap(pending_);
    for (auto& f : now) f();
}

// Only lets go of the card and banner pointers, without destroying the objects. Input is unblocked
// here because a card still showing will never reach CloseInterstitial, and the block would
// otherwise outlast it.
void AdService::Clear() {
    pending_.clear();
    card_ = banner_ = nullptr;
    cardListener_ = {};
    cardPlacement_.clear();
    Input::SetBlocked(false);
}

void AdService::SceneUnloading(Scene&) {
    // The answers owed and what is on screen belong to the scene that goes; a start under way
    // still happens.
    if (initializing_) initialized_ = true;
    initializing_ = false;
    Clear();
    // Each scene has to load its placements again. The started state, forced failures, banner
    // position, posters and rotation carry over.
    loaded_.clear();
    bannerLoaded_.clear();
}

// Unlike a scene change, this also cancels a start under way, because Clear drops its callback and
// both flags go false. The poster counter returns to 0, so the rotation begins again from the
// first poster.
void AdService::Reset() {
    Clear();
    initialized_ = initializing_ = testMode_ = false;
    std::fill(std::begin(fail_), std::end(fail_), false);
    loaded_.clear();
    bannerLoaded_.clear();
    bannerPosition_ = BannerPosition::BottomCenter;
    houseFile_.clear();
    postersRead_ = false;
    posters_.clear();
    nextPoster_ = 0;
}

}  // namespace kokoro
