// Application services. Web pages open only from the build's own list and never through a
// shell: the address goes to xdg-open as its own argument.
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "AppConfig.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlPlatform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

// Keeps the application's process-wide settings in static members and serves the main loop from
// them. The device flags and rate settings feed FrameInterval, and PaceFrame sleeps towards a
// deadline that it carries from one call to the next. OpenURL matches an address against the
// build's page table, then records it, starting xdg-open first unless the run is headless. Focus
// changes pass through SetFocused to the registered listeners.
extern char** environ;

namespace kokoro {

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point gNextFrame{};
// Filled by the openers' reapers, emptied on the frame loop.
std::mutex gFailedMutex;
std::vector<std::string> gFailed;
}  // namespace

std::vector<std::string> Application::TakeFailedOpens() {
    std::lock_guard<std::mutex> lock(gFailedMutex);
    std::vector<std::string> out;
    out.swap(gFailed);
    return out;
}

void Application::Configure(bool mobile, bool editor, bool headless) {
    mobile_ = mobile;
    Input::SetTouchScreen(mobile);
    editor_ = editor;
    headless_ = headless;
}

std::string Application::platform() {
    if (mobile_) return "Android";
    return sdl::PlatformName();
}

// On a phone vSyncCount is ignored and an unset rate gives 1/30 s. On a desktop a vSyncCount above
// 0 wins: a rate of 60 with the default count of 1 still returns 0, and only a count of 0 makes it
// 1/60 s.
double Application::FrameInterval() {
    if (mobile_) return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 30);
    if (vSyncCount_ > 0 || targetFrameRate_ <= 0) return 0;
    return 1.0 / targetFrameRate_;
}

void Application::PaceFrame() {
    double interval = FrameInterval();
    auto now = Clock::now();
    if (interval <= 0) {
        gNextFrame = now;
        return;
    }
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    // A frame that ran long starts the schedule afresh instead of rushing to catch up.
    if (gNextFrame + step < now) gNextFrame = now;
    // Advancing from the old deadline instead of from now absorbs late wake-ups: with 20 ms steps,
    // a frame due at 100 ms that wakes at 103 is followed by one due at 120, not 123.
    gNextFrame += step;
    std::this_thread::sleep_until(gNextFrame);
}

const char* Application::version() { return appconfig::kVersion; }

void Application::Quit() { Engine::Instance().quitRequested = true; }

std::string Application::WebPage(const std::string& name) {
    // The table ends at the entry whose name is null, so an entry without a name would cut the
    // list short here and in the two loops below.
    for (const auto* p = appconfig::kWebPages; p->name; ++p)
        if (name == p->name) return p->url;
    return "";
}

std::vector<std::string> Application::allowedUrls() {
    std::vector<std::string> out;
    for (const auto* p = appconfig::kWebPages; p->name; ++p) out.emplace_back(p->url);
    return out;
}

bool Application::OpenURL(const std::string& url) {
    bool allowed = false;
    for (const auto* p = appconfig::kWebPages; p->name && !allowed; ++p) allowed = url == p->url;
    if (!allowed) {
        Log::Warn("OpenURL refused an address that is not one of the game's pages: " + url);
        return false;
    }
    if (headless_) {
        opened_.push_back(url);
        Log::Info("OpenURL (headless, not opened): " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the page opens in a new tab; the game's own tab stays.
    web::OpenInNewTab(url);
    opened_.push_back(url);
    return true;
#else
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("OpenURL: could not start xdg-open for " + url);
        return false;
    }
    opened_.push_back(url);
    // Reap the opener when it ends so that it leaves no zombie behind; one that ends with a
    // failure found no browser to hand the page to, and the player is to be told.
    std::thread([pid, url] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::lock_guard<std::mutex> lock(gFailedMutex);
        gFailed.push_back(url);
    }).detach();
    return true;
#endif
}

void Application::Reset() {
    mobile_ = editor_ = headless_ = browser_ = false;
    Input::SetTouchScreen(false);
    targetFrameRate_ = -1;
    vSyncCount_ = 1;
    opened_.clear();
    gNextFrame = {};
    focused_ = true;
    focusListeners_.clear();
}

void Application::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Copied, so a listener may remove itself.
    auto listeners = focusListeners_;
    // focused_ is already updated, so hasFocus() agrees with the argument. A listener removed by
    // another during this round is still called from the copy; one added waits for the next
    // change.
    for (auto& [id, f] : listeners) f(focused);
}

int Application::AddFocusListener(std::function<void(bool)> listener) {
    int id = nextFocusId_++;
    focusListeners_[id] = std::move(listener);
    return id;
}

void Application::RemoveFocusListener(int id) { focusListeners_.erase(id); }

}  // namespace kokoro
