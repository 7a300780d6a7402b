// Where the game keeps its files: the data folder (settings store, log, navigation cache).
#pragma once

#include <string>

namespace kokoro {

class Paths {
public:
    // The data folder; main sets it from --data-dir or the platform's preference folder.
    static const std::string& DataDir() { return dataDir_; }
    static void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

private:
    static inline std::string dataDir_ = ".";
};

}  // namespace kokoro
