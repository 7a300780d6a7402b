// Broken invariants of the engine: a programmer's error, never the content's or the player's
// (those get a one-line refusal or a logged recovery). Checked in the debug and asan builds, where
// the tests run under the sanitizers; a release build trusts the invariant and pays nothing.
#pragma once

namespace kokoro {
// Writes "file:line: invariant broken: condition (message)" to stderr and the log, then aborts,
// so that the crash report keeps the scene and the last lines logged.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace kokoro

#ifndef NDEBUG
#define KOKORO_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::kokoro::AssertFailed(#cond, message, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so that a condition cannot rot unseen in release builds.
#define KOKORO_ASSERT(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
