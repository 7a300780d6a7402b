// Diagnostic log sinks.
#include "platform/core/Log.h"

#include <cstdio>

namespace kokoro {
namespace {
FILE* gFile = nullptr;
bool gVerbose = false;
std::vector<std::string> gGameLines;
std::vector<std::string> gDumpLines;

void Write(const char* level, std::string_view line) {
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
    gFile = std::fopen(path.c_str(), "w");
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

}  // namespace kokoro
