// Replacing a file so that a crash or a full disk never leaves half of it under its name: the
// settings store and the navigation cache write through here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kokoro {

class AtomicFile {
public:
    // Writes `contents` to "<path>.tmp", flushes it to disk, renames it over `path` and flushes
    // the folder so that the rename itself lasts. Until the rename the old file is whole; on any
    // failure the old file stays, the temp file is gone, `error` says why, errno holds the cause
    // and the result is false. The folder must exist. `beforeRename` (for tests) runs with the temp file on disk.
    // The temp file is made afresh, exclusively and never through a link (a data folder others
    // can write must not make the game write elsewhere), and only that file is renamed.
    static bool Write(const std::string& path, std::string_view contents, std::string& error,
                      const std::function<void()>& beforeRename = {});
    // Creates `path` as a new file of ours for writing: what was under the name, a link
    // included, is removed first, not written through. The descriptor, or -1 with errno.
    static int CreateNew(const std::string& path);
    // Every later write fails with `cause` (an errno such as ENOSPC), as a full disk would; 0
    // writes again. For tests.
    static void FailWritesForTest(int cause);
};

}  // namespace kokoro
