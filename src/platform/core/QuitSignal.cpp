// The quit signals' handlers. Only async-signal-safe calls (write, alarm, _exit) run inside them.
#include "platform/core/QuitSignal.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace kokoro {
namespace {
// Turns SIGTERM and SIGINT into a flag that normal code polls, with SIGALRM ending the process if
// that takes too long. Install must run first; Notice then acts once on the flag, and Disarm
// cancels the pending alarm.
volatile sig_atomic_t gSignal = 0;
volatile sig_atomic_t gNoticed = 0;

void Say(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

const char* NameOf(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

void OnQuit(int sig) {
    if (gSignal != 0) {
        Say("kokoro: asked to quit twice; ending at once\n");
        // The status comes from the first signal: SIGINT (2) then SIGTERM exits with 130.
        _exit(128 + gSignal);
    }
    gSignal = sig;
    alarm(QuitSignal::kNoticeSeconds);
}

void OnLate(int) {
    Say(gNoticed ? "kokoro: the game did not shut down in time after being asked to quit; ending at once\n"
                 : "kokoro: the game did not answer being asked to quit; ending at once\n");
    _exit(128 + (gSignal != 0 ? gSignal : SIGTERM));
}
}  // namespace

void QuitSignal::Install() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnQuit;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = OnLate;
    sigaction(SIGALRM, &sa, nullptr);
}

int QuitSignal::received() { return gSignal; }

bool QuitSignal::Notice() {
    if (gSignal == 0 || gNoticed) return false;
    gNoticed = 1;
    // A process has one alarm timer, so this replaces the one OnQuit started.
    alarm(kShutdownSeconds);
    Log::Info(std::string("quitting on ") + NameOf(gSignal));
    return true;
}

void QuitSignal::Disarm() { alarm(0); }

}  // namespace kokoro
