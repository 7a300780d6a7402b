// A virtual X server for the render test and benchmark when the run has no display: our own
// Xvfb, started on a free display number and stopped by its pid at the end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace kokoro::test {

// Starts an Xvfb of our own with a screen of `size` ("1280x720x24"); on success `pid` is the
// server's and `name` its display (":N"), once it is ready to take clients.
inline bool SpawnXvfb(const char* size, pid_t& pid, std::string& name, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) return why = "no pipe", false;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        pid = -1;
        return why = "Xvfb cannot be started (is the xvfb package installed?)", false;
    }
    // Xvfb writes its display number once it is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return why = "Xvfb did not report a display", false;
    name = ":" + number;
    return true;
}

class VirtualDisplay {
public:
    bool Start(std::string& why) {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return true;
        std::string name;
        if (!SpawnXvfb("1280x720x24", pid_, name, why)) return false;
        setenv("DISPLAY", name.c_str(), 1);
        started_ = true;
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (started_) unsetenv("DISPLAY");
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace kokoro::test
