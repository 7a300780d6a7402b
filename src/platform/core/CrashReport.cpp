// The crash handlers. Only async-signal-safe calls (open, write, close, clock_gettime,
// backtrace_symbols_fd, raise) run inside the signal handler; paths and texts are prepared in
// fixed buffers at install.
#include "platform/core/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace kokoro {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char* kMarker = "/crash-untold";

char gDir[1024];
char gVersion[64];
char gScene[256];
volatile sig_atomic_t gReporting = 0;
#ifndef __EMSCRIPTEN__
// The handler runs on its own stack, so a stack overflow still gets its report.
alignas(16) char gAltStack[64 * 1024];
#endif

void Put(int fd, const char* s) {
    size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

// Digits of a non-negative number into `out` (at least 21 bytes).
void Digits(unsigned long long v, char* out) {
    char tmp[24];
    int n = 0;
    do tmp[n++] = char('0' + v % 10);
    while ((v /= 10) != 0);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    out[n] = 0;
}

void Append(char* dst, size_t cap, const char* src) {
    size_t len = std::strlen(dst);
    while (*src && len + 1 < cap) dst[len++] = *src++;
    dst[len] = 0;
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGABRT: return "SIGABRT (aborted)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        default: return "a fatal signal";
    }
}

// A new file of ours under `path`, never one reached through a link someone left there. Signal-safe.
int CreateNew(const char* path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        if (::unlink(path) != 0 && errno != ENOENT) return -1;
    }
    return -1;
}

// Writes the report and the marker the next start reads. Signal-safe.
void WriteReport(const char* reason) {
    if (!gDir[0]) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    char secs[24];
    Digits((unsigned long long)ts.tv_sec, secs);
    char name[64] = "crash-";
    Append(name, sizeof name, secs);
    Append(name, sizeof name, ".txt");
    char path[1200] = "";
    Append(path, sizeof path, gDir);
    Append(path, sizeof path, "/");
    Append(path, sizeof path, name);
    // A report of the same second (or a name planted there) is left alone: the next name is used.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    for (char n = '1'; fd < 0 && errno == EEXIST && n <= '9'; ++n) {
        char other[] = {'-', n, 0};
        path[0] = 0;
        Append(path, sizeof path, gDir);
        Append(path, sizeof path, "/crash-");
        Append(path, sizeof path, secs);
        Append(path, sizeof path, other);
        Append(path, sizeof path, ".txt");
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0) return;
    Put(fd, "Kokoro crashed: ");
    Put(fd, reason);
    Put(fd, "\nversion: ");
    Put(fd, gVersion);
    Put(fd, "\nscene: ");
    Put(fd, gScene[0] ? gScene : "(none yet)");
    Put(fd, "\n\nstack:\n");
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    Put(fd, "\nlast lines of the log:\n");
    Log::WriteRecent(fd);
    ::close(fd);

    char marker[1200] = "";
    Append(marker, sizeof marker, gDir);
    Append(marker, sizeof marker, kMarker);
    int m = CreateNew(marker);
    if (m >= 0) {
        Put(m, path);
        ::close(m);
    }
    // The terminal hears of it too: the player who started from one sees where the report is.
    Put(2, "kokoro: crashed; report in ");
    Put(2, path);
    Put(2, "\n");
}

void OnSignal(int sig) {
    if (!gReporting) {
        gReporting = 1;
        WriteReport(SignalName(sig));
    }
    // The default action ends the process as the signal would have, core dump included.
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnTerminate() {
    if (!gReporting) {
        gReporting = 1;
        std::string reason = "uncaught exception";
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                reason += ": ";
                reason += ex.what();
            } catch (...) {
                reason += " (not a std::exception)";
            }
        }
        WriteReport(reason.c_str());
    }
    signal(SIGABRT, SIG_DFL);
    std::abort();
}
// A real invalid access, not only the signal, so the handler meets the real thing; unchecked by
// the sanitizers, which would otherwise report it themselves.
__attribute__((no_sanitize("address", "undefined"), noinline)) void StoreNowhere() {
    // Read at run time: a constant address makes a store the compiler warns of as out of bounds.
    volatile uintptr_t address = 16;
    volatile int* nowhere = reinterpret_cast<volatile int*>(uintptr_t(address));
    *nowhere = 1;
}
}  // namespace

void CrashReport::Install(const std::string& dataDir, std::string_view version) {
    gDir[0] = 0;
    Append(gDir, sizeof gDir, dataDir.c_str());
    std::string v(version);
    gVersion[0] = 0;
    Append(gVersion, sizeof gVersion, v.c_str());
    // backtrace loads its unwinder on first use, which may allocate: do it now, not in a crash.
    void* warm[4];
    backtrace(warm, 4);

#ifndef __EMSCRIPTEN__  // a page has no signal stack of its own to set
    stack_t ss{};
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof gAltStack;
    sigaltstack(&ss, nullptr);
#endif
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
}

void CrashReport::SetScene(std::string_view name) {
    size_t n = std::min(name.size(), sizeof gScene - 1);
    std::memcpy(gScene, name.data(), n);
    gScene[n] = 0;
}

std::string CrashReport::TakeUntold(const std::string& dataDir) {
    std::string marker = dataDir + kMarker;
    // A link or anything else under the name is not a marker we left.
    struct stat st {};
    if (::lstat(marker.c_str(), &st) != 0) return "";
    if (!S_ISREG(st.st_mode)) {
        ::unlink(marker.c_str());
        return "";
    }
    std::ifstream in(marker, std::ios::binary);
    if (!in) return "";
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    ::unlink(marker.c_str());
    std::string path = ss.str();
    return access(path.c_str(), F_OK) == 0 ? path : "";
}

void CrashReport::CrashNow(const std::string& how) {
    if (how == "abort") std::abort();
    if (how == "throw") throw std::runtime_error("a crash asked for by a test");
    if (how == "fpe") raise(SIGFPE);
    if (how == "bus") raise(SIGBUS);
    if (how == "ill") raise(SIGILL);
    StoreNowhere();
    std::abort();
}

}  // namespace kokoro
