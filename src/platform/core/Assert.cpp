// What a broken invariant does in the builds that check them.
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace kokoro {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::string text =
        std::string(file) + ":" + std::to_string(line) + ": invariant broken: " + condition + " (" + message + ")";
    std::fprintf(stderr, "%s\n", text.c_str());
    Log::Error(text);
    std::abort();
}

}  // namespace kokoro
