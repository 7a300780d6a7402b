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
    static bool Write(const std::string& path, std::string_view contents, std::string& error,
                      const std::function<void()>& beforeRename = {});
};

}  // namespace kokoro
