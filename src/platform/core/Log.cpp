// Diagnostic log sinks.
#include "platform/core/Log.h"

#include "platform/core/AtomicFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/ShownText.h"

namespace kokoro {
namespace {
// Sends each line to up to three sinks: a fixed ring in memory, the open log file and, when
// verbose, stderr. Game lines, warnings and errors are also kept in growing lists until
// ClearGameLines empties them. The ring is filled even with no file open, so WriteRecent has
// something to print whatever the other sinks do.
FILE* gFile = nullptr;
bool gVerbose = false;
std::vector<std::string> gGameLines;
std::vector<std::string> gDumpLines;

// The recent lines for a crash report: fixed storage, so keeping a line never allocates.
char gRecent[Log::kRecentLines][Log::kRecentLineBytes];
// Counts the lines logged so far; the slot is this number modulo kRecentLines.
int gRecentNext = 0;

void Remember(const char* level, std::string_view line) {
    char* slot = gRecent[gRecentNext % Log::kRecentLines];
    size_t lv = std::strlen(level);
    // For "info" this leaves 240 - 2 - 4 = 234 bytes: a longer line is cut, and its end mark lands
    // in byte 239, the last of the slot.
    size_t room = Log::kRecentLineBytes - 2 - lv;  // level, a space, the line, the end
    size_t n = std::min(line.size(), room);
    std::memcpy(slot, level, lv);
    slot[lv] = ' ';
    std::memcpy(slot + lv + 1, line.data(), n);
    slot[lv + 1 + n] = 0;
    ++gRecentNext;
}

void Write(const char* level, std::string_view raw) {
    // The file, stderr and a crash report get the line printable, whatever outside text it
    // carries (a recording's, a settings file's); the dump keeps it as it was, to compare.
    const std::string shown = ShownText(raw, std::string::npos);
    const std::string_view line = shown;
    Remember(level, line);
    if (gFile) {
        std::fprintf(gFile, "%s %.*s\n", level, int(line.size()), line.data());
        std::fflush(gFile);
    }
    if (gVerbose) std::fprintf(stderr, "%s %.*s\n", level, int(line.size()), line.data());
}
}  // namespace

void Log::Game(std::string_view line) {
    gGameLines.emplace_back(line);
    gDumpLines.emplace_back(line);
    Write("game", line);
}
void Log::Info(std::string_view line) { Write("info", line); }
void Log::Warn(std::string_view line) {
    gDumpLines.push_back("warn: " + std::string(line));
    Write("warn", line);
}
void Log::Error(std::string_view line) {
    gDumpLines.push_back("error: " + std::string(line));
    Write("error", line);
}

void Log::Open(const std::string& path) {
    Close();
    // Made afresh, never through a link left under the name: a data folder others can write
    // must not make the log overwrite some other file.
    int fd = AtomicFile::CreateNew(path);
    gFile = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !gFile) ::close(fd);
}
void Log::SetVerbose(bool v) { gVerbose = v; }
void Log::Close() {
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}
const std::vector<std::string>& Log::gameLines() { return gGameLines; }
const std::vector<std::string>& Log::dumpLines() { return gDumpLines; }
void Log::ClearGameLines() {
    gGameLines.clear();
    gDumpLines.clear();
}

void Log::WriteRecent(int fd) {
    // After 70 lines this starts at 6 and prints slots 6 to 63, then 0 to 5: oldest first.
    int first = gRecentNext > kRecentLines ? gRecentNext - kRecentLines : 0;
    for (int i = first; i < gRecentNext; ++i) {
        const char* line = gRecent[i % kRecentLines];
        ssize_t ignored = ::write(fd, line, std::strlen(line));
        ignored = ::write(fd, "\n", 1);
        (void)ignored;
    }
}

}  // namespace kokoro
